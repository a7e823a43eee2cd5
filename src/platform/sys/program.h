// Programs along PATH, for the sources that look for one (the program file itself,
// the desktop's dbus-launch).
#pragma once

#include <string>
#include <string_view>

namespace sys {

// The first executable plain file named name in the folders of PATH, as the shell
// searches them (an empty entry is the working directory); empty when there is none.
std::string FindOnPath(std::string_view name);

}  // namespace sys
