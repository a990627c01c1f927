#pragma once

#include <string>

namespace pelmora::test {

// Every test of this folder runs with XDG_CONFIG_HOME and HOME pointing into a fresh temporary
// folder of its own (set up by temp_config_support_posix.cpp), never at the user's own settings.
std::string TestConfigHome();

}  // namespace pelmora::test
