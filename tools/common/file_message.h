#pragma once
// A problem with a file, for a tool's one-line error: "path: why". Loaders
// name the file in system errors ("path: No such file or directory") but
// not in the format's own messages, so the path is added only when the
// message does not start with it already.

#include <string>

namespace lexaro::toolcommon {

inline std::string fileMessage(const std::string& path, const std::string& why) {
    return why.starts_with(path + ": ") ? why : path + ": " + why;
}

}  // namespace lexaro::toolcommon
