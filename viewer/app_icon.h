#pragma once

#include <QIcon>

// The program's icon: the one in the resources, or a stock icon of the style when the resources
// carry none.
QIcon ApplicationIcon();
