#pragma once

#include "session/command_table.h"
#include "session/control_table.h"

// Numbers of the main window's controls and commands, as the session's tables give them. They
// are the window's public contract: the tests find controls by the "controlId" property and
// actions by the "commandId" property.
namespace control_id = pelmora::control;
namespace command_id = pelmora::command;

// Dynamic property names carrying the numbers above.
inline constexpr char kControlIdProperty[] = "controlId";
inline constexpr char kCommandIdProperty[] = "commandId";
