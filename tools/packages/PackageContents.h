#pragma once

#include "platform/gfx/Image.h"
#include "tools/packages/Idiom.h"

#include <memory>
#include <string>
#include <vector>

namespace packages {

// One picture of a package, by its path under the version folder ("page/1.png").
struct PackageFile {
    std::string path;
    std::shared_ptr<const gfx::Image> image;
    bool grained{false}; // paper that takes the grain
};

// The files of one template's package in one idiom, drawn, in the order they are archived.
std::vector<PackageFile> packageContents(int templateId, Idiom idiom);

} // namespace packages
