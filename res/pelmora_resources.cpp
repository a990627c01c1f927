#include "res/pelmora_resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace; its argument is the .qrc file's base name.
static void RegisterResources() {
  Q_INIT_RESOURCE(resources);
}

void InitPelmoraResources() {
  static const bool registered = (RegisterResources(), true);
  (void)registered;
}
