#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/record_statistics.h"

namespace pelmora {

// What `pmlog` was asked to do, read from its arguments.
struct CommandLine {
  enum class Command { kHelp, kVersion, kInfo, kDump, kFlag, kExport, kFollow, kStats };
  enum class FlagOutput { kRecords, kIndices, kCount };

  // One flag operation with its search: field 0..7 (the index of the field combo's entry) and
  // the text; Flag for the FIELD TEXT pairs, Unflag, Keep and Invert for their options.
  using SearchPair = FlagStep;

  Command command = Command::kHelp;
  std::string path;
  // info, dump, flag, export: further logs, read with `path` as one timeline (info, dump and
  // export take them as more FILEs, flag and export as --log FILE); a folder among them stands
  // for its .pmlog files.
  std::vector<std::string> morePaths;

  // dump: records [first, first + count) of the file, clamped to what it holds.
  uint64_t first = 0;
  uint64_t count = UINT64_MAX;

  // flag, export, follow: the flag operations in the order given (follow without any: every
  // record passes); flag: what to print about the result.
  std::vector<SearchPair> searches;
  FlagOutput flagOutput = FlagOutput::kRecords;
  // flag: how many threads search (0: every hardware thread).
  static constexpr unsigned kMaxThreads = 256;
  unsigned threads = 0;

  // export: the format name (one of kExportFormats) and the file to write, empty for the
  // standard output; the records are those the searches flag, or every record without one.
  std::string exportFormat;
  std::string outputPath;
  // export: the user's word that an existing read-only file at outputPath (or saveFlagsPath)
  // may be replaced; flag: at saveFlagsPath.
  bool force = false;

  // stats: what the records are counted by, how many of the most frequent values to print (0:
  // all; time buckets are all printed, in time order); the format is in exportFormat ("text",
  // "csv" or "jsonl"), the records those the searches flag, or every record without one.
  StatisticKey statsKey = StatisticKey::kEvent;
  uint64_t top = 0;
  // flag, export: the flag file to start from (its steps first, then `searches`) and the one to
  // write the flags to at the end; empty for none.
  std::string flagsPath;
  std::string saveFlagsPath;

  // follow: print the records the file holds already, before those appended to it.
  bool fromStart = false;

  // Every command: the log's text encoding as given to --encoding (a name TextEncoding::Named
  // knows, or "auto" in any case); empty for the locale's, as before the option existed.
  std::string encoding;
};

struct CommandLineParse {
  bool ok = false;
  CommandLine commandLine;
  std::string error;  // why the arguments were rejected, when !ok
};

inline constexpr std::string_view kUsageText =
    "Usage: pmlog info FILE\n"
    "       pmlog dump FILE [--first I] [--count N]\n"
    "       pmlog flag FILE FIELD TEXT [FIELD TEXT | OPERATION ...] [--indices | --count]\n"
    "                 [--threads N] [--flags FLAGS] [--save-flags FLAGS [--force]]\n"
    "       pmlog export FILE [FILE ...] [--flag FIELD TEXT | OPERATION ...]\n"
    "                   --format csv|csv-spreadsheet|text|jsonl [--output PATH [--force]]\n"
    "                   [--flags FLAGS] [--save-flags FLAGS]\n"
    "       pmlog follow FILE [FIELD TEXT | OPERATION ...] [--flags FLAGS] [--from-start]\n"
    "       pmlog stats FILE... --by KEY [--top N] [--flags FLAGS]\n"
    "                  [--flag FIELD TEXT | OPERATION ...] [--format text|csv|jsonl]\n"
    "                  [--threads N] [--log FILE ...]\n"
    "       pmlog --help | --version\n"
    "       Every command also takes --encoding NAME.\n"
    "\n"
    "info   prints the number of records and, when there is one, the time base.\n"
    "FILE   a log, or a folder: every .pmlog file in it. Several logs are read as one\n"
    "       timeline in time order (info, dump, export, stats: more FILEs; flag, export,\n"
    "       stats: --log FILE, repeatable); info then prints the total and 'log: RECORDS\n"
    "       TIME-BASE PATH' for each, record numbers are positions in the timeline, and CSV\n"
    "       and JSON Lines gain the log's path as a last field Log.\n"
    "dump   prints records I to I+N-1 (default: all) as comma-separated text with a header.\n"
    "flag   flags the records that match each FIELD/TEXT search in turn, accumulating, and\n"
    "       prints them as dump does, or their indices (--indices), or how many (--count).\n"
    "OPERATION  --unflag FIELD TEXT takes the flag from the records that match, --keep FIELD\n"
    "       TEXT from the flagged ones that do not, --invert flags exactly the unflagged\n"
    "       records, --trace MESSAGEID flags the message's records and, for each, its\n"
    "       thread's records up to the thread's close (Event 106), before its next\n"
    "       connection (Event 100), within ten minutes; searches and operations apply in\n"
    "       the order given.\n"
    "       TEXT is taken literally, even when it starts with '-'. --threads N searches\n"
    "       with N threads (default: one per hardware thread).\n"
    "--flags FLAGS  starts from the flags saved in the flag file FLAGS (.pmflags) for this log\n"
    "       (or the log it grew into, whose new records go through the saved steps first);\n"
    "       the searches and operations given apply after them, and flag then needs none.\n"
    "       A file saved for another log is refused. Its encoding is used unless --encoding\n"
    "       says otherwise; a different one is refused.\n"
    "--save-flags FLAGS  writes the flags the command ends with, with the steps that made\n"
    "       them, to FLAGS (which appears only once complete; never the log; a read-only\n"
    "       file is replaced only with --force).\n"
    "export writes the records that the --flag searches and --flags flag (every record\n"
    "       without them) as RFC 4180 CSV, JSON Lines (both UTF-8, with the record number and\n"
    "       an ISO 8601 date-time) or the dump text, to PATH (which appears only once complete; a "
    "pipe or\n"
    "       device is written into) or to the standard output. PATH must not be the log, and\n"
    "       a read-only file there is replaced only with --force. csv keeps the exact text;\n"
    "       csv-spreadsheet puts a ' before a text field that begins with = + - @ tab or CR,\n"
    "       so that no spreadsheet runs it. Notes in the --flags file add a Note field\n"
    "       (JSON Lines: note) to CSV and JSON Lines.\n"
    "follow prints each record appended to the log from now on (--from-start: from the first)\n"
    "       as a dump line, only those that the searches and operations flag when given; follows\n"
    "       the name when the file is replaced; ends on Ctrl+C, SIGTERM or SIGHUP.\n"
    "       --flags FLAGS: the saved steps filter first (the file must be this log's).\n"
    "stats  counts the records (the flagged ones when --flags, --flag or an OPERATION is\n"
    "       given) by KEY: thread, object, event, ip, messageid, word (the Description's\n"
    "       first word) or the minute, hour or day of the local clock. text: COUNT<TAB>VALUE\n"
    "       lines, the most frequent first (equal counts by value), --top N of them; time\n"
    "       buckets in time order, each named by its start in ISO 8601. csv and jsonl:\n"
    "       UTF-8. Counts are exact up to 1,048,576 distinct values; past that the tail is\n"
    "       approximate and a note on stderr says by how much a count may be low.\n"
    "Text   dump, flag, follow and export text show a control character in a record as a\n"
    "       symbol (UTF-8 locales: U+2400 on, other locales: ^M etc.), so each record is one\n"
    "       line, and bidi overrides as U+FFFD or '?'. CSV and JSON Lines keep the exact text.\n"
    "--encoding NAME  the log's text encoding: utf-8, windows-1250 to -1254, windows-1257,\n"
    "       iso-8859-1/2/5/7/9/15, koi8-r, koi8-u (IANA names, any case) or auto (the\n"
    "       platform's rule; on Linux the locale's). Searches fold case by its rules and a\n"
    "       TEXT is converted into it; the text of flag, follow and export text is then\n"
    "       UTF-8. Without it the locale's character set, as always. dump writes the log's\n"
    "       bytes whatever it says.\n"
    "FIELD  \"All Entries\", \"Thread Id\", \"Object Id\", \"Event Id\", \"IP Address\",\n"
    "       \"MessageId\", \"Description\", \"UbeBlock Reject/Delete\", or its index 0-7.\n"
    "\n"
    "Exit status: 0 success, 1 the file cannot be read, 2 wrong arguments.\n";

// Reads argv[1..argc). Never fails for --help or --version given as the first argument.
CommandLineParse ParseCommandLine(int argc, const char* const* argv);

// Reads a plain non-negative decimal (digits only); values past 2^64 - 1 saturate there, which
// is past the end of any log. False for anything else, an empty text included.
bool ParseNonNegativeDecimal(std::string_view text, uint64_t& out);

// Whether --encoding takes `name`: "auto" or a name TextEncoding::Named knows, in any case.
bool IsEncodingOption(std::string_view name);

// The field index for a combo text given exactly or for its index "0".."7"; -1 otherwise.
int ParseSearchField(std::string_view text);

}  // namespace pelmora
