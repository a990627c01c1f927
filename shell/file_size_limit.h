#pragma once

namespace pelmora {

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG like any other
// failed write, instead of raising SIGXFSZ, whose default action ends the process: the settings
// and the registration then fail as they do on a full disk, and the program goes on.
// Windows form: nothing to do, a write there fails by itself.
void LetFileSizeLimitFailWrites();

}  // namespace pelmora
