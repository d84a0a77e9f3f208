#pragma once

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
};

} // namespace templates
