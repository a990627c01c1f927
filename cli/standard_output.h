#pragma once

namespace pelmora {

// Makes stdout fit for the tool's output: bytes go out exactly as produced (no newline
// translation), and a reader that goes away early (`pmlog dump | head`) shows up as a failed
// write with EPIPE instead of a signal that kills the process. One source file per platform.
void PrepareStandardOutput();

// Whether a failed write's error means that the reader of stdout has gone away, which ends the
// tool quietly: the reader asked for no more.
bool ReaderWentAway(int writeError);

// Whether the reader of stdout has gone away already, found without writing: a follower that has
// nothing to print for a while still ends soon after `pmlog follow ... | head -3` is done. False
// where the system cannot tell; the next write finds out then.
bool OutputReaderGone();

}  // namespace pelmora
