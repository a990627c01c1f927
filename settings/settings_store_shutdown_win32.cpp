#include "settings/settings_store_shutdown.h"

namespace pelmora {

bool CloseSettingsStore() {
  return true;  // the registry writes its hives itself
}

}  // namespace pelmora
