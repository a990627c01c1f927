/*
 * Turns pmlog's argument vector into a CommandLine, or into the first error met. ParseCommandLine
 * picks a parser by argv[1]. info, dump, export and stats share WalkFileAndOptions, each giving it
 * a lambda for its own options. flag and follow walk the arguments themselves, because their TEXT
 * values are taken literally and options may stand only where a FILE or FIELD could. The Take*
 * helpers consume one option, moving the shared index `i` past any argument they use as its value,
 * and return either a rejection to stop with or nothing to go on. Rules that span several options
 * (CheckFlagFiles, a missing --by or --format) are checked once the walk has ended.
 */
#include "cli/command_line.h"

#include <optional>
#include <string>

#include "logmodel/export_line_writer.h"
#include "logmodel/flag_search.h"
#include "logmodel/text_encoding.h"

namespace pelmora {
namespace {

using Command = CommandLine::Command;
using FlagOutput = CommandLine::FlagOutput;

// The parse keeps ok false, so the caller sees a failure along with the message.
CommandLineParse Reject(std::string error) {
  CommandLineParse result;
  result.error = std::move(error);
  return result;
}

// The only place that sets ok; every successful parse ends here.
CommandLineParse Accept(CommandLine commandLine) {
  CommandLineParse result;
  result.ok = true;
  result.commandLine = std::move(commandLine);
  return result;
}

// A help request is a successful parse, whatever else the arguments held.
CommandLineParse AcceptHelp() {
  CommandLine help;
  help.command = Command::kHelp;
  return Accept(std::move(help));
}

// A lone "-" is not an option, so it reaches the caller as a FILE or TEXT.
bool LooksLikeOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-';
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Splits "--name=value" into its parts; the value is absent for a bare "--name".
struct OptionParts {
  std::string_view name;
  std::optional<std::string_view> value;
};

// Only the first '=' splits: "--output=a=b" gives the name "--output" and the value "a=b". "--x="
// gives an empty value, which is present but empty, unlike a bare "--x".
OptionParts SplitOption(std::string_view arg) {
  const std::size_t equals = arg.find('=');
  if (equals == std::string_view::npos) {
    return {arg, std::nullopt};
  }
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// An option's value: after its '=' or, failing that, the next argument (which `i` then passes);
// nothing when neither is there.
std::optional<std::string_view> TakeOptionValue(const OptionParts& option, int argc,
                                                const char* const* argv, int& i) {
  // An attached value wins even when empty, so "--format=" never takes the next argument.
  if (option.value) {
    return option.value;
  }
  if (i + 1 < argc) {
    // The next argument is taken even when it starts with '-', so "--output --force" names a file
    // called "--force".
    return std::string_view(argv[++i]);
  }
  return std::nullopt;
}

// The arguments after a command that takes one FILE and options in any order, "--" ending the
// options (only FILE may follow). `onOption(option, arg, i)` handles every option but --help and
// may take the arguments after it by moving i; it returns a result to stop with (a rejection) or
// nothing to go on. The walk's own result is nothing when every argument was taken and FILE was
// among them.
template <typename OnOption>
std::optional<CommandLineParse> WalkFileAndOptions(int argc, const char* const* argv,
                                                   CommandLine& result, OnOption&& onOption,
                                                   bool severalFiles = false) {
  bool havePath = false;
  bool optionsEnded = false;
  // Index 0 is the program and 1 the command, so the command's own arguments begin at 2.
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only the first "--" ends the options; a later "--" counts as a FILE.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !LooksLikeOption(arg)) {
      // Every caller passes severalFiles, so the first non-option becomes `path` and the rest go
      // in order to morePaths. For example, "info a b" gives path "a" and morePaths {"b"}.
      if (havePath && severalFiles) {
        result.morePaths.emplace_back(arg);
        continue;
      }
      if (havePath) {
        return Reject("unexpected argument " + Quoted(arg));
      }
      result.path = arg;
      havePath = true;
      continue;
    }
    const OptionParts option = SplitOption(arg);
    // "--help=x" is not a help request; it goes on to onOption, which rejects it as unknown.
    if (option.name == "--help" && !option.value) {
      return AcceptHelp();
    }
    // The callback may advance i past the values it took, so the loop's ++i lands on the next
    // unread argument.
    if (std::optional<CommandLineParse> stop = onOption(option, arg, i)) {
      return stop;
    }
  }
  // FILE is checked only after every argument has been read, so an option error is reported before
  // a missing FILE.
  if (!havePath) {
    return Reject("missing FILE");
  }
  return std::nullopt;
}

// --encoding NAME or --encoding=NAME: nothing when `option` is another option (`taken` false) or
// the name was taken, a parse to stop with when the name is missing, unknown or a second one.
std::optional<CommandLineParse> TakeEncoding(const OptionParts& option, int argc,
                                             const char* const* argv, int& i, CommandLine& result,
                                             bool& taken) {
  // `taken` is set before any return, so a caller can tell "not this option" from "this option,
  // accepted" when both return nothing.
  taken = option.name == "--encoding";
  if (!taken) {
    return std::nullopt;
  }
  const std::optional<std::string_view> value = TakeOptionValue(option, argc, argv, i);
  if (!value) {
    return Reject("missing value after --encoding");
  }
  // Because the name is checked before the duplicate test, a second --encoding with a bad name
  // reports the bad name.
  if (!IsEncodingOption(*value)) {
    // The list in the message is built from EncodingChoices, so it follows whatever that table
    // holds, with "auto" first.
    std::string names = "auto";
    for (const EncodingChoice& choice : EncodingChoices()) {
      names += ", " + std::string(choice.name);
    }
    return Reject("unknown encoding " + Quoted(*value) + "; --encoding takes " + names);
  }
  if (!result.encoding.empty()) {
    return Reject("--encoding may be given once");
  }
  result.encoding = *value;
  return std::nullopt;
}

// --flags FLAGS and --save-flags FLAGS (or with '='): nothing when `option` is another option
// (`taken` false) or the file was taken, a parse to stop with when it is missing or given twice.
std::optional<CommandLineParse> TakeFlagFile(const OptionParts& option, int argc,
                                             const char* const* argv, int& i, CommandLine& result,
                                             bool& taken) {
  taken = option.name == "--flags" || option.name == "--save-flags";
  if (!taken) {
    return std::nullopt;
  }
  // The name is copied because it goes into the messages and chooses the field below.
  const std::string name(option.name);
  const std::optional<std::string_view> value = TakeOptionValue(option, argc, argv, i);
  if (!value || value->empty()) {
    return Reject(name + " takes a file name");
  }
  // A reference to the field that belongs to the option, so one duplicate check serves both
  // --flags and --save-flags.
  std::string& path = name == "--flags" ? result.flagsPath : result.saveFlagsPath;
  if (!path.empty()) {
    return Reject(name + " may be given once");
  }
  path = *value;
  return std::nullopt;
}

// --log FILE (or --log=FILE): one more log read with FILE as one timeline; a parse to stop with
// when the name is missing.
std::optional<CommandLineParse> TakeLogOption(const OptionParts& option, int argc,
                                              const char* const* argv, int& i,
                                              CommandLine& result) {
  // --log may be repeated; each one adds one entry to morePaths, after any plain FILEs already
  // there.
  const std::optional<std::string_view> log = TakeOptionValue(option, argc, argv, i);
  if (!log || log->empty()) {
    return Reject("--log takes a FILE");
  }
  result.morePaths.emplace_back(*log);
  return std::nullopt;
}

// The value of --threads: a number from 1 to kMaxThreads, or a parse to stop with.
std::optional<CommandLineParse> TakeThreads(std::string_view value, CommandLine& result) {
  uint64_t threads = 0;
  // Values too large to hold saturate at UINT64_MAX in ParseNonNegativeDecimal and fail the upper
  // bound, so "99999999999999999999" is rejected, not wrapped. The cast below is in range because
  // threads is at most kMaxThreads.
  if (!ParseNonNegativeDecimal(value, threads) || threads < 1 ||
      threads > CommandLine::kMaxThreads) {
    return Reject("--threads takes a number from 1 to " + std::to_string(CommandLine::kMaxThreads) +
                  ", not " + Quoted(value));
  }
  result.threads = static_cast<unsigned>(threads);
  return std::nullopt;
}

// What the flag file options leave wrong together: a parse to stop with, or nothing.
std::optional<CommandLineParse> CheckFlagFiles(const CommandLine& result) {
  // An empty outputPath stands for the standard output, so the two are compared only when a save
  // file was named.
  if (!result.saveFlagsPath.empty() && result.saveFlagsPath == result.outputPath) {
    return Reject("--save-flags and --output name the same file");
  }
  // --force is accepted only when it has a file to act on. flag never sets outputPath, so there it
  // needs --save-flags, and the message names only that option.
  if (result.force && result.outputPath.empty() && result.saveFlagsPath.empty()) {
    return Reject(result.command == Command::kExport
                      ? "--force goes with --output PATH or --save-flags FLAGS"
                      : "--force goes with --save-flags FLAGS");
  }
  return std::nullopt;
}

// info and dump: FILE and the options in any order, "--" ending the options.
CommandLineParse ParseFileCommand(Command command, int argc, const char* const* argv) {
  CommandLine result;
  result.command = command;
  const std::optional<CommandLineParse> stop = WalkFileAndOptions(
      argc, argv, result,
      [&](const OptionParts& option, std::string_view arg,
          int& i) -> std::optional<CommandLineParse> {
        // --encoding is tried first. A rejection, or an accepted --encoding (stop empty, taken
        // true), both end this callback with `stop`.
        bool encodingTaken = false;
        if (std::optional<CommandLineParse> stop =
                TakeEncoding(option, argc, argv, i, result, encodingTaken);
            stop || encodingTaken) {
          return stop;
        }
        // info takes no options other than --encoding; only dump adds --first and --count.
        if (command != Command::kDump || (option.name != "--first" && option.name != "--count")) {
          return Reject("unknown option " + Quoted(arg));
        }
        const std::optional<std::string_view> taken = TakeOptionValue(option, argc, argv, i);
        if (!taken) {
          return Reject("missing value after " + std::string(option.name));
        }
        uint64_t number = 0;
        if (!ParseNonNegativeDecimal(*taken, number)) {
          return Reject(std::string(option.name) + " takes a non-negative decimal number, not " +
                        Quoted(*taken));
        }
        (option.name == "--first" ? result.first : result.count) = number;
        return std::nullopt;
      },
      /*severalFiles=*/true);
  return stop ? *stop : Accept(std::move(result));
}

// --unflag FIELD TEXT, --keep FIELD TEXT, --invert and --trace MESSAGEID (and --flag FIELD TEXT
// where `flagOption`)
// at argv[i], added to the steps in their place: nothing when argv[i] is none of them, a parse to
// stop with when it is one but its FIELD or TEXT is missing or wrong.
std::optional<CommandLineParse> TakeFlagStep(std::string_view arg, int argc,
                                             const char* const* argv, int& i, bool flagOption,
                                             std::vector<FlagStep>& steps, bool& taken) {
  // Assume taken and clear it only on the fall-through path, so each early return below reports
  // the option as consumed.
  taken = true;
  if (arg == "--invert") {
    // Invert needs no field or text; 0 and the empty text are placeholders that keep the step's
    // shape.
    steps.push_back({FlagOperation::kInvert, 0, {}});
    return std::nullopt;
  }
  if (arg == "--trace") {
    if (i + 1 >= argc) {
      return Reject("--trace takes a MESSAGEID");
    }
    // --trace always searches the MessageId field with the next argument, which is taken literally
    // even if it starts with '-'.
    steps.push_back({FlagOperation::kTrace, static_cast<int>(SearchField::kMessageId), argv[++i]});
    return std::nullopt;
  }
  FlagOperation operation = FlagOperation::kFlag;
  if (arg == "--unflag") {
    operation = FlagOperation::kUnflag;
  } else if (arg == "--keep") {
    operation = FlagOperation::kKeep;
  } else if (arg != "--flag" || !flagOption) {
    taken = false;
    return std::nullopt;
  }
  // Both FIELD and TEXT must exist: with argc 5 and i 3, i + 2 is 5, so the option is rejected for
  // lacking its TEXT.
  if (i + 2 >= argc) {
    return Reject(std::string(arg) + " takes a FIELD and a TEXT");
  }
  const int field = ParseSearchField(argv[i + 1]);
  if (field < 0) {
    return Reject("unknown FIELD " + Quoted(argv[i + 1]));
  }
  steps.push_back({operation, field, argv[i + 2]});
  // Skips FIELD and TEXT, so the caller's ++i moves to the argument after TEXT.
  i += 2;
  return std::nullopt;
}

// flag FILE FIELD TEXT [FIELD TEXT ...] [--indices | --count]: every TEXT is taken literally, so
// options are recognised only where a FILE or a FIELD could stand.
CommandLineParse ParseFlagCommand(int argc, const char* const* argv) {
  CommandLine result;
  result.command = Command::kFlag;
  int i = 2;
  // A leading "--" lets a FILE that begins with '-' stand first. Without it, FILE must come before
  // any option except --help.
  if (i < argc && std::string_view(argv[i]) == "--") {
    ++i;
  } else if (i < argc && std::string_view(argv[i]) == "--help") {
    return AcceptHelp();
  } else if (i < argc && LooksLikeOption(argv[i])) {
    return Reject("expected FILE before " + Quoted(argv[i]));
  }
  if (i >= argc) {
    return Reject("missing FILE");
  }
  result.path = argv[i++];

  bool outputChosen = false;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only arguments where a FIELD could stand are tested as options; a TEXT is consumed below
    // with ++i before it can be seen here.
    if (LooksLikeOption(arg)) {
      if (arg == "--help") {
        return AcceptHelp();
      }
      bool taken = false;
      if (const std::optional<CommandLineParse> stop =
              TakeFlagStep(arg, argc, argv, i, false, result.searches, taken)) {
        return *stop;
      }
      // Operations may mix freely with FIELD TEXT pairs but must all come before --indices or
      // --count.
      if (taken) {
        if (outputChosen) {
          return Reject("flag operations must come before --indices or --count, found " +
                        Quoted(arg));
        }
        continue;
      }
      const OptionParts option = SplitOption(arg);
      // TakeEncoding and TakeFlagFile each set `taken` again, so its value from TakeFlagStep does
      // not carry over.
      if (const std::optional<CommandLineParse> stop =
              TakeEncoding(option, argc, argv, i, result, taken);
          stop || taken) {
        if (stop) {
          return *stop;
        }
        continue;
      }
      if (const std::optional<CommandLineParse> stop =
              TakeFlagFile(option, argc, argv, i, result, taken);
          stop || taken) {
        if (stop) {
          return *stop;
        }
        continue;
      }
      // Only the exact word is accepted; "--force=x" falls through to the unknown-option
      // rejection.
      if (arg == "--force") {
        result.force = true;
        continue;
      }
      if (option.name == "--log") {
        if (const std::optional<CommandLineParse> stop =
                TakeLogOption(option, argc, argv, i, result)) {
          return *stop;
        }
        continue;
      }
      if (option.name == "--threads") {
        // This `taken` hides the bool above and holds the value of --threads.
        const std::optional<std::string_view> taken = TakeOptionValue(option, argc, argv, i);
        if (!taken) {
          return Reject("missing value after --threads");
        }
        if (const std::optional<CommandLineParse> stop = TakeThreads(*taken, result)) {
          return *stop;
        }
        continue;
      }
      // Everything not matched so far is rejected unless it picks the output form, which may be
      // given at most once.
      if (arg != "--indices" && arg != "--count") {
        return Reject("unknown option " + Quoted(arg));
      }
      if (outputChosen) {
        return Reject("--indices and --count may be given once, and not together");
      }
      result.flagOutput = arg == "--indices" ? FlagOutput::kIndices : FlagOutput::kCount;
      outputChosen = true;
      continue;
    }
    if (outputChosen) {
      return Reject("FIELD TEXT pairs must come before --indices or --count, found " + Quoted(arg));
    }
    // A non-option here is a FIELD, by exact combo text or by its index; for example "5" selects
    // MessageId.
    const int field = ParseSearchField(arg);
    if (field < 0) {
      return Reject("unknown FIELD " + Quoted(arg));
    }
    if (i + 1 >= argc) {
      return Reject("missing TEXT after FIELD " + Quoted(arg));
    }
    // argv[++i] takes the TEXT as it stands, so "Description -x" searches for "-x".
    result.searches.push_back({FlagOperation::kFlag, field, argv[++i]});
  }
  // A flag file alone is enough, since its saved steps produce the flags.
  if (result.searches.empty() && result.flagsPath.empty()) {
    return Reject("missing FIELD TEXT");
  }
  if (const std::optional<CommandLineParse> stop = CheckFlagFiles(result)) {
    return *stop;
  }
  return Accept(std::move(result));
}

// export FILE [--flag FIELD TEXT ...] --format F [--output PATH [--force]], options in any order
// after FILE; "--" ends them (only FILE may follow).
CommandLineParse ParseExportCommand(int argc, const char* const* argv) {
  CommandLine result;
  result.command = Command::kExport;
  bool haveOutput = false;
  const std::optional<CommandLineParse> stop = WalkFileAndOptions(
      argc, argv, result,
      [&](const OptionParts& option, std::string_view arg,
          int& i) -> std::optional<CommandLineParse> {
        // The operation words are matched exactly, so they are tried only when no '=' value is
        // attached. "--flag=x" then falls through to the other options.
        if (!option.value) {
          bool taken = false;
          if (std::optional<CommandLineParse> stop =
                  TakeFlagStep(arg, argc, argv, i, true, result.searches, taken)) {
            return stop;
          }
          if (taken) {
            return std::nullopt;
          }
        }
        bool encodingTaken = false;
        if (std::optional<CommandLineParse> stop =
                TakeEncoding(option, argc, argv, i, result, encodingTaken);
            stop || encodingTaken) {
          return stop;
        }
        // Like --flag, --force takes no value; "--force=yes" reaches the unknown-option rejection.
        if (option.name == "--force" && !option.value) {
          result.force = true;
          return std::nullopt;
        }
        bool flagFileTaken = false;
        if (std::optional<CommandLineParse> stop =
                TakeFlagFile(option, argc, argv, i, result, flagFileTaken);
            stop || flagFileTaken) {
          return stop;
        }
        if (option.name == "--log") {
          return TakeLogOption(option, argc, argv, i, result);
        }
        if (option.name != "--format" && option.name != "--output") {
          return Reject("unknown option " + Quoted(arg));
        }
        const std::optional<std::string_view> taken = TakeOptionValue(option, argc, argv, i);
        if (!taken) {
          return Reject("missing value after " + std::string(option.name));
        }
        const std::string_view value = *taken;
        if (option.name == "--format") {
          if (!ExportFormatNamed(value)) {
            return Reject("--format takes csv, csv-spreadsheet, jsonl or text, not " +
                          Quoted(value));
          }
          // A repeated --format keeps the last valid name; only --output is limited to once.
          result.exportFormat = value;
          return std::nullopt;
        }
        if (value.empty()) {
          return Reject("--output takes a file name");
        }
        // haveOutput tracks repeats because "--output -" leaves outputPath empty, so its emptiness
        // cannot show that the option was given.
        if (haveOutput) {
          return Reject("--output may be given once");
        }
        // "-" stands for the standard output, which is stored as an empty path.
        result.outputPath = value == "-" ? std::string() : std::string(value);
        haveOutput = true;
        return std::nullopt;
      },
      /*severalFiles=*/true);
  if (stop) {
    return *stop;
  }
  if (result.exportFormat.empty()) {
    return Reject("missing --format csv|csv-spreadsheet|text|jsonl");
  }
  // The flag file and --force rules are checked only once every option is known, since --output
  // and --save-flags may come in either order.
  if (const std::optional<CommandLineParse> stop = CheckFlagFiles(result)) {
    return *stop;
  }
  return Accept(std::move(result));
}

// stats FILE... --by KEY [--top N] [--flag FIELD TEXT | OPERATION ...] [--format text|csv|jsonl]
// [--threads N] [--log FILE ...], options in any order after the first FILE, as export takes them.
CommandLineParse ParseStatsCommand(int argc, const char* const* argv) {
  CommandLine result;
  result.command = Command::kStats;
  bool haveKey = false;
  const std::optional<CommandLineParse> stop = WalkFileAndOptions(
      argc, argv, result,
      [&](const OptionParts& option, std::string_view arg,
          int& i) -> std::optional<CommandLineParse> {
        if (!option.value) {
          bool taken = false;
          if (std::optional<CommandLineParse> stop =
                  TakeFlagStep(arg, argc, argv, i, true, result.searches, taken)) {
            return stop;
          }
          if (taken) {
            return std::nullopt;
          }
        }
        bool encodingTaken = false;
        if (std::optional<CommandLineParse> stop =
                TakeEncoding(option, argc, argv, i, result, encodingTaken);
            stop || encodingTaken) {
          return stop;
        }
        // stats reads a flag file but never writes one; --save-flags and --force are rejected as
        // unknown options by the check below.
        if (option.name == "--flags") {
          bool flagFileTaken = false;
          // The taken flag is not needed, because the name was already matched; the result is
          // either a rejection or nothing.
          return TakeFlagFile(option, argc, argv, i, result, flagFileTaken);
        }
        if (option.name == "--log") {
          return TakeLogOption(option, argc, argv, i, result);
        }
        if (option.name != "--by" && option.name != "--top" && option.name != "--format" &&
            option.name != "--threads") {
          return Reject("unknown option " + Quoted(arg));
        }
        const std::optional<std::string_view> taken = TakeOptionValue(option, argc, argv, i);
        if (!taken) {
          return Reject("missing value after " + std::string(option.name));
        }
        const std::string_view value = *taken;
        if (option.name == "--by") {
          const std::optional<StatisticKey> key = StatisticKeyNamed(value);
          if (!key) {
            return Reject(
                "--by takes thread, object, event, ip, messageid, word, minute, hour or "
                "day, not " +
                Quoted(value));
          }
          result.statsKey = *key;
          haveKey = true;
          return std::nullopt;
        }
        if (option.name == "--format") {
          if (value != "text" && value != "csv" && value != "jsonl") {
            return Reject("--format takes text, csv or jsonl, not " + Quoted(value));
          }
          result.exportFormat = value;
          return std::nullopt;
        }
        uint64_t number = 0;
        if (option.name == "--top") {
          // 0 is refused here even though the field's default of 0 means print every value; --top
          // always asks for a limit.
          if (!ParseNonNegativeDecimal(value, number) || number == 0) {
            return Reject("--top takes a positive number, not " + Quoted(value));
          }
          result.top = number;
          return std::nullopt;
        }
        // Only --threads is left at this point, so its value goes straight to the range check.
        return TakeThreads(value, result);
      },
      true);
  if (stop) {
    return *stop;
  }
  if (!haveKey) {
    return Reject("missing --by thread|object|event|ip|messageid|word|minute|hour|day");
  }
  if (result.exportFormat.empty()) {
    // stats defaults to text output, whereas export insists on --format.
    result.exportFormat = "text";
  }
  return Accept(std::move(result));
}

// follow FILE [FIELD TEXT ...] [--unflag|--keep FIELD TEXT | --invert ...] [--flags FLAGS]
// [--from-start]: like flag, every TEXT is literal; the options stand where a FILE or a FIELD
// could.
CommandLineParse ParseFollowCommand(int argc, const char* const* argv) {
  CommandLine result;
  result.command = Command::kFollow;
  bool havePath = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "--" counts only before FILE and takes the next argument as FILE even when it starts with
    // '-'. A trailing "--" leaves FILE missing.
    if (!havePath && arg == "--") {
      if (i + 1 >= argc) {
        break;
      }
      result.path = argv[++i];
      havePath = true;
      continue;
    }
    // Unlike flag, options may come before FILE here. After FILE, options are recognised only
    // where a FIELD could stand, since each TEXT is consumed with its FIELD.
    if (LooksLikeOption(arg)) {
      if (arg == "--help") {
        return AcceptHelp();
      }
      bool taken = false;
      if (const std::optional<CommandLineParse> stop =
              TakeFlagStep(arg, argc, argv, i, false, result.searches, taken)) {
        return *stop;
      }
      if (taken) {
        continue;
      }
      if (const std::optional<CommandLineParse> stop =
              TakeEncoding(SplitOption(arg), argc, argv, i, result, taken);
          stop || taken) {
        if (stop) {
          return *stop;
        }
        continue;
      }
      // The name is matched before TakeFlagFile is called, so that function's acceptance of
      // --save-flags never applies here.
      if (SplitOption(arg).name == "--flags") {
        if (const std::optional<CommandLineParse> stop =
                TakeFlagFile(SplitOption(arg), argc, argv, i, result, taken)) {
          return *stop;
        }
        continue;
      }
      // Rejected with its own message, because follow prints as it reads and never ends with flags
      // to save.
      if (SplitOption(arg).name == "--save-flags") {
        return Reject("--save-flags goes with flag and export");
      }
      if (arg != "--from-start") {
        return Reject("unknown option " + Quoted(arg));
      }
      result.fromStart = true;
      continue;
    }
    // The first non-option is FILE; every later one starts a FIELD TEXT pair.
    if (!havePath) {
      result.path = arg;
      havePath = true;
      continue;
    }
    const int field = ParseSearchField(arg);
    if (field < 0) {
      return Reject("unknown FIELD " + Quoted(arg));
    }
    if (i + 1 >= argc) {
      return Reject("missing TEXT after FIELD " + Quoted(arg));
    }
    result.searches.push_back({FlagOperation::kFlag, field, argv[++i]});
  }
  if (!havePath) {
    return Reject("missing FILE");
  }
  return Accept(std::move(result));
}

}  // namespace

// Digits only: no sign, spaces or prefix, so "+5", " 5" and "0x10" are all refused, while leading
// zeros such as "007" are read as 7.
bool ParseNonNegativeDecimal(std::string_view text, uint64_t& out) {
  if (text.empty()) {
    return false;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    const auto digit = static_cast<uint64_t>(c - '0');
    // Saturates instead of wrapping. With value 1844674407370955161, the digit 5 gives exactly
    // UINT64_MAX, while 6 is over the bound (1844674407370955160) and yields UINT64_MAX. Once
    // saturated, every further digit keeps it there.
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
  }
  out = value;
  return true;
}

bool IsEncodingOption(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) {
    // ASCII-only lowering, applied for the "auto" comparison.
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  return lowered == "auto" || TextEncoding::Named(name).has_value();
}

int ParseSearchField(std::string_view text) {
  // A single digit 0 to 7 is taken as an index before the names are searched.
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '7') {
    return text[0] - '0';
  }
  // The result is the position in kSearchFieldNames, and the match is exact and case-sensitive.
  for (std::size_t i = 0; i < kSearchFieldNames.size(); ++i) {
    if (text == kSearchFieldNames[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

CommandLineParse ParseCommandLine(int argc, const char* const* argv) {
  // argc 1 means only the program name is present, so no command was given.
  if (argc < 2) {
    return Reject("missing command");
  }
  const std::string_view command = argv[1];
  // "-h" is accepted only here, as the first argument; the command parsers recognise just
  // "--help".
  if (command == "--help" || command == "-h") {
    return AcceptHelp();
  }
  if (command == "--version") {
    CommandLine version;
    version.command = Command::kVersion;
    return Accept(std::move(version));
  }
  if (command == "info") {
    return ParseFileCommand(Command::kInfo, argc, argv);
  }
  if (command == "dump") {
    return ParseFileCommand(Command::kDump, argc, argv);
  }
  if (command == "flag") {
    return ParseFlagCommand(argc, argv);
  }
  if (command == "follow") {
    return ParseFollowCommand(argc, argv);
  }
  if (command == "export") {
    return ParseExportCommand(argc, argv);
  }
  if (command == "stats") {
    return ParseStatsCommand(argc, argv);
  }
  // An unrecognised argv[1] is described as an option when it starts with '-' followed by more, so
  // "--verbose" reads "unknown option" and "list" reads "unknown command".
  return Reject((LooksLikeOption(command) ? "unknown option " : "unknown command ") +
                Quoted(command));
}

}  // namespace pelmora
