#pragma once

// The reason a path cannot be read as a log lives with the log model, which the viewer shares.
#include "logmodel/log_file_problem.h"
