#pragma once

#include "platform/core/Result.h"

#include <string>

namespace templates {

// The base address the template archives are downloaded from (the program's --template-host):
// an http(s):// address, or file:// of a local folder. Any thread.
class TemplateHost final {
public:
    TemplateHost() = delete;

    // Without a trailing "/"; empty until set.
    static std::string baseURL();
    static void setBaseURL(std::string url);
    // A file:// host whose folder is not there is an error naming it (no archive can come from
    // it); any other host, or none, is fine here.
    static core::Status checkLocalFolder();
};

} // namespace templates
