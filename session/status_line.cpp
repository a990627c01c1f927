#include "session/status_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "logmodel/local_date_time.h"
#include "logmodel/log_record.h"
#include "session/log_session.h"
#include "session/status_text.h"

namespace pelmora {

StatusLine StatusLineOf(const LogSession& session, const DigitGrouping& grouping) {
  const SelectionController& selection = session.Selection();
  const StatusCounts counts{session.HasLog(), session.Logs().RecordCount(), session.Flags().Count(),
                            selection.Selection().RowCount()};
  std::optional<uint32_t> record;
  std::string time;
  if (const int64_t focus = selection.FocusRow(); focus >= 0) {
    record = session.Rows().RecordAt(static_cast<uint32_t>(focus));
    // A copy, never the mapping itself: the file may have been cut since the count was taken.
    LogRecord copy{};
    const LogSet& logs = session.Logs();
    if (record && logs.CopyRecord(*record, copy)) {
      // With its date: a log of a week, or several, has the same time of day every day.
      LocalDateTime moment;
      if (LocalDateTimeOf(int64_t{copy.time} - logs.TimeBaseAt(*record), moment)) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d ", moment.year, moment.month, moment.day);
        time = date;
      }
      time += logs.FormatRecordTime(*record, copy.time);
      if (logs.Several()) {
        // Which log the record comes from: the list may interleave several.
        if (const std::optional<LogTimeline::Place> place = logs.PlaceOf(*record)) {
          time += " \xC2\xB7 " + logs.NameOf(place->log) + "#" + std::to_string(place->record);
        }
      }
    }
  }
  return {FocusText(record, time, grouping), CountsText(counts, grouping)};
}

}  // namespace pelmora
