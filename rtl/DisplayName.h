#pragma once
// File names as messages show them: with the system's own separator between folders
// ("\" on Windows), whichever separator the name came with. Qt's dialogs and many
// scripts hand over names with "/", which Windows takes too but its users do not write.

#include <string>

namespace rtl {

std::string DisplayName(std::string name);

}  // namespace rtl
