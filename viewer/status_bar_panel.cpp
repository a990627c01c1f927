/*
 * Shows three labels in the window's status bar. The result label on the left stretches and gives
 * up width first; the focus and counts labels are fixed at the right. refresh() rewrites only the
 * focus and counts, from a StatusLine built for the session with the locale's digit grouping.
 * showResult() replaces the left text.
 */
#include "viewer/status_bar_panel.h"

#include <QLabel>

#include "session/number_text.h"
#include "session/status_line.h"

namespace {

// Reads the bytes as UTF-8.
QString local8Bit(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

StatusBarPanel::StatusBarPanel(QWidget* parent)
    : QStatusBar(parent),
      result_(new QLabel(this)),
      focus_(new QLabel(this)),
      counts_(new QLabel(this)) {
  setSizeGripEnabled(true);
  result_->setObjectName(QStringLiteral("statusResult"));
  focus_->setObjectName(QStringLiteral("statusFocus"));
  counts_->setObjectName(QStringLiteral("statusCounts"));
  for (QLabel* label : {result_, focus_, counts_}) {
    // Texts are shown as they are, never read as rich text.
    label->setTextFormat(Qt::PlainText);
  }
  // A long result must not push the counts off the bar: it gives way first.
  result_->setMinimumWidth(0);
  result_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Stretch 1 gives the result label whatever width the permanent labels leave over.
  addWidget(result_, 1);
  addPermanentWidget(focus_);
  addPermanentWidget(counts_);
}

void StatusBarPanel::refresh(const pelmora::LogSession& session) {
  const pelmora::StatusLine line = pelmora::StatusLineOf(session, pelmora::LocaleDigitGrouping());
  counts_->setText(QString::fromStdString(line.counts));
  focus_->setText(QString::fromStdString(line.focus));
}

void StatusBarPanel::showResult(const std::string& text) {
  result_->setText(local8Bit(text));
  // The tooltip carries the full text, because an Ignored size policy can cut the label short.
  result_->setToolTip(result_->text());
}

QString StatusBarPanel::countsText() const {
  return counts_->text();
}

QString StatusBarPanel::focusText() const {
  return focus_->text();
}

QString StatusBarPanel::resultText() const {
  return result_->text();
}
