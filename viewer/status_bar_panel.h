#pragma once

#include <QStatusBar>
#include <string>

class QLabel;
namespace pelmora {
class LogSession;
}

// The window's status bar: the last result (a search, Go to, an export, a log that could not be
// opened) on the left, the counts and the focused record on the right. The texts come from the
// session layer (session/status_line.h, session/status_text.h); this only shows them.
class StatusBarPanel : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusBarPanel(QWidget* parent = nullptr);

  // Re-reads the counts and the focused row.
  void refresh(const pelmora::LogSession& session);
  // Shows a result until the next one.
  void showResult(const std::string& text);

  QString countsText() const;
  QString focusText() const;
  QString resultText() const;

 private:
  QLabel* result_;
  QLabel* focus_;
  QLabel* counts_;
};
