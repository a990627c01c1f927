/*
 * Hosts the record list window: WindowProc makes the object at WM_NCCREATE, keeps it in
 * GWLP_USERDATA and deletes it at WM_NCDESTROY, and Handle dispatches the rest. Layout turns the
 * font into a row height and takes the header's height; UpdateScrollBars feeds the viewport to the
 * vertical bar and the column widths to the horizontal one, shifting the header by the offset.
 * Paint draws only the rows in the dirty rectangle. Column widths live in the header control; the
 * ColumnChooser exists only from the first WM_SETFONT, and column operations do nothing before it.
 */
#include "winviewer/record_list_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <memory>

#include "logmodel/wide_text.h"
#include "session/flag_tint.h"
#include "session/list_columns.h"
#include "session/record_rows.h"
#include "winviewer/buffered_paint.h"
#include "winviewer/record_row_painter.h"
#include "winviewer/resource_ids.h"

namespace pelmora::win {

namespace {

constexpr int kFlagImageSize = RecordRowPainter::kFlagImageSize;
// Command ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
// dismissed; column 0 is command 1.
constexpr UINT kFirstColumnCommand = 1;

COLORREF AsColorRef(Rgb colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

Rgb AsRgb(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

}  // namespace

// CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK. A second registration in the process fails with
// ERROR_CLASS_ALREADY_EXISTS and counts as success. The empty wide literal widens the class name
// by concatenation.
bool RecordListWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &RecordListWindow::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"" PELMORA_RECORD_LIST_CLASS;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

RecordListWindow* RecordListWindow::FromHandle(HWND window) {
  return reinterpret_cast<RecordListWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// selection_ starts at the idle controller so every selection_ call has a target before
// SetSources.
RecordListWindow::RecordListWindow(HWND window) : window_(window), selection_(&idleSelection_) {}

void RecordListWindow::SetSources(const RecordRows* rows, SelectionController* selection) {
  rows_ = rows;
  // A null controller falls back to the idle one; RowsChanged then resets the scroll range and
  // notifies the parent.
  selection_ = selection != nullptr ? selection : &idleSelection_;
  RowsChanged();
}

// Messages before WM_NCCREATE find no object and get default handling. At WM_NCDESTROY the user
// data is cleared first, so nothing reaches the object through the handle, and the unique_ptr
// deletes it only after DefWindowProcW has returned.
LRESULT CALLBACK RecordListWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  RecordListWindow* list = FromHandle(window);
  if (message == WM_NCCREATE) {
    list = new RecordListWindow(window);  // owned by the window, deleted at WM_NCDESTROY
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(list));
  }
  if (list == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    const std::unique_ptr<RecordListWindow> owned(list);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return list->Handle(message, wParam, lParam);
}

LRESULT RecordListWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The header must exist before Layout measures it. The flag bitmap is cut into
      // kFlagImageSize-wide images with white as the mask colour.
      CreateHeader();
      noteTip_.Attach(window_);
      flagImages_ = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_FLAGS),
                                         kFlagImageSize, 0, RGB(255, 255, 255), IMAGE_BITMAP,
                                         LR_CREATEDIBSECTION);
      Layout();
      return 0;
    case WM_DESTROY:
      if (flagImages_ != nullptr) {
        ImageList_Destroy(flagImages_);
        flagImages_ = nullptr;
      }
      return 0;
    case WM_SETFONT:
      // The header gets the same font. The chooser is rebuilt so its measure uses the new font:
      // TextWidth asks window_ for WM_GETFONT, which returns font_. Layout follows because the row
      // height depends on the font.
      font_ = reinterpret_cast<HFONT>(wParam);
      SendMessageW(header_, WM_SETFONT, wParam, lParam);
      columns_.emplace([this](std::string_view text) { return TextWidth(text, window_); });
      columns_->SetSeveralLogs(rows_ != nullptr && rows_->SeveralLogs());
      ApplyColumnLayout();
      Layout();
      return 0;
    case WM_NCPAINT: {
      // Default frame painting draws the scroll bars first; the flag marks then go on top of the
      // vertical one.
      const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
      marks_.Draw(window_);
      return result;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      Layout();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_VSCROLL:
      OnVerticalScroll(LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      OnHorizontalScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(wParam);
      return 0;
    case WM_GETDLGCODE:
      // Arrows, Page keys and typed characters are the list's; Tab and Enter stay the dialog's.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      if (!OnContextMenuKey(message, wParam)) {
        OnKeyDown(wParam);
      }
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // Non-menu system keys and every other release get default handling, so Alt shortcuts keep
      // working.
      if (OnContextMenuKey(message, wParam)) {
        return 0;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_CHAR:
      OnChar(wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnButtonDown(message, lParam, wParam);
      return 0;
    case WM_MOUSEMOVE:
      noteTip_.MovedOver(RowAt(GET_Y_LPARAM(lParam)));
      OnMouseMove(lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // A release or lost capture ends the drag. ReleaseCapture itself sends WM_CAPTURECHANGED,
      // which then finds dragging_ already false; on WM_CAPTURECHANGED the capture is gone, so it
      // is not released again.
      if (dragging_) {
        dragging_ = false;
        selection_->Release();
        KillTimer(window_, kAutoScrollTimer);
        if (message == WM_LBUTTONUP) {
          ReleaseCapture();
        }
      }
      return 0;
    case WM_TIMER:
      // Each tick replays the last drag point so the auto-scroll steps on while the mouse is
      // still.
      if (wParam == kAutoScrollTimer && dragging_) {
        DragTo(lastDragPoint_);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(lParam);
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice->hwndFrom == noteTip_.Handle()) {
        // The tooltip's notice carries no point, so the row comes from the cursor, turned into
        // client coordinates.
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(window_, &cursor);
        noteTip_.Answer(*notice, rows_, RowAt(cursor.y));
        return 0;
      }
      // TRUE only where OnHeaderNotice vetoes, such as tracking a hidden column's divider.
      return notice->hwndFrom == header_ && OnHeaderNotice(*notice) ? TRUE : 0;
    }
    case kStoreColumnWidths:
      StoreColumnWidths();
      return 0;
    case LVM_GETITEMCOUNT:
      return RowCount();
    case LVM_GETSELECTEDCOUNT:
      return static_cast<LRESULT>(selection_->Selection().RowCount());
    case LVM_GETNEXTITEM:
      // wParam is cast to int so a start of -1 arrives as -1; the flags are in the low word.
      return NextItem(static_cast<int>(wParam), LOWORD(lParam));
    case LVM_GETTOPINDEX:
      return TopRow();
    case LVM_GETCOUNTPERPAGE:
      return FullyVisibleRowCount();
    case LVM_ENSUREVISIBLE:
      EnsureRowVisible(static_cast<uint32_t>(wParam));
      return TRUE;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// ---- Geometry ----

void RecordListWindow::CreateHeader() {
  // Made with zero size; Layout places it. Widths start at the design defaults until the chooser
  // applies its own.
  header_ = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_FULLDRAG, 0,
                            0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  for (int column = 0; column < kListColumnCount; ++column) {
    const ListColumnInfo& design = kListColumns[static_cast<std::size_t>(column)];
    std::wstring heading = WideFromUtf8(design.heading);
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = heading.data();
    item.cxy = design.width;
    item.fmt = (design.alignment == ColumnAlignment::kRight ? HDF_RIGHT : HDF_LEFT) | HDF_STRING;
    SendMessageW(header_, HDM_INSERTITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
  }
}

// Measures with the font of fontOf, the list or the header, falling back to DEFAULT_GUI_FONT when
// it has none; the DC is the list's either way and gets its previous font back.
int RecordListWindow::TextWidth(std::string_view text, HWND fontOf) const {
  HDC dc = GetDC(window_);
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(fontOf, WM_GETFONT, 0, 0));
  const HGDIOBJ previous =
      SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring wide = WideFromUtf8(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window_, dc);
  return size.cx;
}

// Nothing happens before the first WM_SETFONT. A hidden column gets ShownWidth 0, which
// OnHeaderNotice also relies on; the total width changes, so the bars follow.
void RecordListWindow::ApplyColumnLayout() {
  if (!columns_) {
    return;
  }
  for (int column = 0; column < kListColumnCount; ++column) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = columns_->ShownWidth(column);
    SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
  }
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
}

// Reads the widths back from the header, after it applied a drag, and has the chooser store them.
void RecordListWindow::StoreColumnWidths() {
  if (columns_) {
    for (int column = 0; column < kListColumnCount; ++column) {
      columns_->Resized(column, ColumnWidth(column));
    }
    columns_->StorePending();
  }
}

bool RecordListWindow::OnHeaderNotice(const NMHDR& notice) {
  const auto* header = reinterpret_cast<const NMHEADERW*>(&notice);
  switch (notice.code) {
    case HDN_BEGINTRACKW:
      // A hidden column's divider stays where it is: the menu brings the column back.
      return columns_ && columns_->ShownWidth(header->iItem) == 0;
    case HDN_ENDTRACKW:
      // Sent before the header takes the new width: stored once it has.
      PostMessageW(window_, kStoreColumnWidths, 0, 0);
      return false;
    case HDN_DIVIDERDBLCLICKW:
      FitColumn(header->iItem);
      return false;
    case NM_RCLICK:
      ShowColumnMenu();
      return true;
    case HDN_ITEMCHANGEDW:
    // With HDS_FULLDRAG widths change during the drag, so the horizontal range and the cells
    // follow live.
    case HDN_TRACKW:
      UpdateScrollBars();
      InvalidateRect(window_, nullptr, FALSE);
      return false;
    default:
      return false;
  }
}

void RecordListWindow::ShowColumnMenu() {
  if (!columns_) {
    return;
  }
  HMENU menu = CreatePopupMenu();
  // A copy of the entries, still read after the menu is destroyed to toggle the chosen column.
  const auto entries = columns_->MenuEntries();
  for (int column = 0; column < kListColumnCount; ++column) {
    const ColumnMenuEntry& entry = entries[static_cast<std::size_t>(column)];
    const std::wstring name = WideFromUtf8(entry.name);
    AppendMenuW(menu,
                MF_STRING | (entry.shown ? MF_CHECKED : MF_UNCHECKED) |
                    (entry.enabled ? MF_ENABLED : MF_GRAYED),
                kFirstColumnCommand + static_cast<UINT>(column), name.c_str());
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // TPM_NONOTIFY with TPM_RETURNCMD returns the choice here instead of sending WM_COMMAND; 0 means
  // none was chosen.
  const auto chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                       cursor.x, cursor.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen >= kFirstColumnCommand) {
    const int column = static_cast<int>(chosen - kFirstColumnCommand);
    // SetShown can refuse; then nothing is applied.
    SetColumnShown(column, !entries[static_cast<std::size_t>(column)].shown);
  }
}

void RecordListWindow::SetColumnShown(int column, bool shown) {
  if (columns_ && columns_->SetShown(column, shown)) {
    ApplyColumnLayout();
  }
}

// Needs the chooser, rows and a valid column. Rows run from the top row through one past the fully
// visible ones, summed in 64 bits and clamped: top 4,294,967,290 with 20 visible gives
// 4,294,967,311, clamped to 4,294,967,295.
void RecordListWindow::FitColumn(int column) {
  if (!columns_ || rows_ == nullptr || !IsListColumn(column)) {
    return;
  }
  const uint64_t end = uint64_t{TopRow()} + FullyVisibleRowCount() + 1;
  if (columns_->Fit(column,
                    TextWidth(kListColumns[static_cast<std::size_t>(column)].heading, header_),
                    *rows_, TopRow(), static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX)))) {
    ApplyColumnLayout();
  }
}

int RecordListWindow::ColumnWidth(int column) const {
  RECT rect{};
  if (!SendMessageW(header_, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                    reinterpret_cast<LPARAM>(&rect))) {
    return 0;
  }
  return rect.right - rect.left;
}

// Row height first, from the font's tmHeight, since the bars depend on it; HDM_LAYOUT then gives
// the header's height for the full client.
void RecordListWindow::Layout() {
  HDC dc = GetDC(window_);
  const HGDIOBJ previous = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(window_, dc);
  viewport_.SetRowHeight(ListViewport::RowHeightFor(metrics.tmHeight));

  RECT client{};
  GetClientRect(window_, &client);
  WINDOWPOS position{};
  HDLAYOUT layout{&client, &position};
  SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  headerHeight_ = position.cy;
  UpdateScrollBars();
}

void RecordListWindow::UpdateScrollBars() {
  RECT area{};
  GetClientRect(window_, &area);
  viewport_.SetAreaHeight(area.bottom - headerHeight_);
  // The bar's positions are the mapping's units; a page is what one page of rows covers.
  SCROLLINFO vertical{};
  vertical.cbSize = sizeof(vertical);
  vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  const int pageStep = viewport_.BarPage();
  vertical.nMin = 0;
  // nMax is Maximum + page - 1 so that with nPage = page the thumb's top reaches Maximum: Maximum
  // 1000 and page 40 give nMax 1039 and positions 0 to 1000.
  vertical.nMax = viewport_.Mapping().Maximum() + pageStep - 1;
  vertical.nPage = static_cast<UINT>(pageStep);
  vertical.nPos = viewport_.BarValue();
  SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
  // SetScrollInfo repaints the bar over the marks, so they are drawn again.
  marks_.Draw(window_);

  RECT client{};
  GetClientRect(window_, &client);
  int total = 0;
  for (int column = 0; column < kListColumnCount; ++column) {
    total += ColumnWidth(column);
  }
  const int width = client.right;
  // Keeps the offset in 0 to total - width: columns 900 wide in a 600 client allow 0 to 300, and a
  // narrower total allows only 0.
  horizontalOffset_ = std::clamp(horizontalOffset_, 0, std::max(total - width, 0));
  SCROLLINFO horizontal{};
  horizontal.cbSize = sizeof(horizontal);
  horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  horizontal.nMin = 0;
  horizontal.nMax = std::max(total - 1, 0);
  horizontal.nPage = static_cast<UINT>(std::max(width, 1));
  horizontal.nPos = horizontalOffset_;
  SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
  GetClientRect(window_, &client);  // the bars may have taken room
  // The header sits at -offset and is widened by it, so its items line up with the scrolled cells.
  MoveWindow(header_, -horizontalOffset_, 0, client.right + horizontalOffset_, headerHeight_, TRUE);
}

void RecordListWindow::RowsChanged() {
  viewport_.SetRowCount(rows_ != nullptr ? rows_->RowCount() : 0);
  if (columns_ && columns_->SetSeveralLogs(rows_ != nullptr && rows_->SeveralLogs())) {
    ApplyColumnLayout();
  }
  // A drag in progress ends with the same steps as a button release.
  if (dragging_) {
    dragging_ = false;
    selection_->Release();
    KillTimer(window_, kAutoScrollTimer);
    ReleaseCapture();
  }
  marks_.Invalidate();
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
  // Sent on every call, with Cause::kFromOutside and so lParam 0, even if the focus row stayed.
  Notify(LVN_ITEMCHANGED, selection_->FocusRow(), 0);
}

void RecordListWindow::RepaintRows() {
  InvalidateRect(window_, nullptr, FALSE);
}

void RecordListWindow::SetMarkSource(ScrollBarMarks::Source source) {
  marks_.SetSource(std::move(source));
  FlagsChanged();
}

void RecordListWindow::FlagsChanged() {
  marks_.Invalidate();
  // The whole frame: the bar paints its track clean, then the marks go on it.
  RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void RecordListWindow::TopRowMoved(bool moved) {
  if (moved) {
    // Only on a move: the thumb follows, the marks are drawn again over the repainted bar, and the
    // rows repaint.
    SetScrollPos(window_, SB_VERT, viewport_.BarValue(), TRUE);
    marks_.Draw(window_);
    InvalidateRect(window_, nullptr, FALSE);
  }
}

void RecordListWindow::SetTopRow(int64_t row) {
  TopRowMoved(viewport_.SetTopRow(row));
}

void RecordListWindow::ShowRow(uint32_t row, ShowRowAs how) {
  TopRowMoved(viewport_.ShowRow(row, how));
}

void RecordListWindow::EnsureRowVisible(uint32_t row) {
  TopRowMoved(viewport_.ShowRowMinimally(row));
}

void RecordListWindow::OnVerticalScroll(int request) {
  // Steps are taken in rows, not in bar units, which may cover many rows on a long log.
  bool moved = false;
  switch (request) {
    case SB_LINEUP:
      moved = viewport_.Scroll(ScrollAction::kLineUp);
      break;
    case SB_LINEDOWN:
      moved = viewport_.Scroll(ScrollAction::kLineDown);
      break;
    case SB_PAGEUP:
      moved = viewport_.Scroll(ScrollAction::kPageUp);
      break;
    case SB_PAGEDOWN:
      moved = viewport_.Scroll(ScrollAction::kPageDown);
      break;
    case SB_TOP:
      moved = viewport_.Scroll(ScrollAction::kToTop);
      break;
    case SB_BOTTOM:
      moved = viewport_.Scroll(ScrollAction::kToBottom);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit track position; the message's own is only 16 bits wide.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window_, SB_VERT, &info);
      moved = viewport_.ScrollToBarValue(info.nTrackPos);
      break;
    }
    // Other requests, SB_ENDSCROLL among them, return without a notice; every handled one sends
    // LVN_ENDSCROLL even when the view did not move, such as line up at the top.
    default:
      return;
  }
  TopRowMoved(moved);
  Notify(LVN_ENDSCROLL, -1, 0);
}

// The new offset is worked out from the current one and clamped later by UpdateScrollBars. A page
// is nPage, the client width; SB_RIGHT asks for nMax, total - 1, which the clamp brings to total -
// width: 899 becomes 300 for 900 of columns in 600.
void RecordListWindow::OnHorizontalScroll(int request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, SB_HORZ, &info);
  int offset = horizontalOffset_;
  switch (request) {
    case SB_LINELEFT:
      offset -= kHorizontalLine;
      break;
    case SB_LINERIGHT:
      offset += kHorizontalLine;
      break;
    case SB_PAGELEFT:
      offset -= static_cast<int>(info.nPage);
      break;
    case SB_PAGERIGHT:
      offset += static_cast<int>(info.nPage);
      break;
    case SB_LEFT:
      offset = 0;
      break;
    case SB_RIGHT:
      offset = info.nMax;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      offset = info.nTrackPos;
      break;
    default:
      return;
  }
  ScrollHorizontallyTo(offset);
}

void RecordListWindow::ScrollHorizontallyTo(int offset) {
  horizontalOffset_ = offset;
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
}

int64_t RecordListWindow::RowAt(int y) const {
  return viewport_.RowAt(y - headerHeight_);
}

int RecordListWindow::ColumnAt(int x) const {
  HDHITTESTINFO hit{};
  // The header is moved to -offset, so a list x is x + offset inside it; the point is taken half
  // way down the header, at least 1.
  hit.pt = {x + horizontalOffset_, std::max(headerHeight_ / 2, 1)};
  const auto column =
      static_cast<int>(SendMessageW(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // -1 where the point hits no item, such as right of the last column.
  return (hit.flags & (HHT_ONHEADER | HHT_ONDIVIDER)) != 0 ? column : -1;
}

// ---- Painting ----

void RecordListWindow::Paint(HDC target, const RECT& dirty) {
  // The header strip is left out of the painted area; an empty area paints nothing.
  RECT client{};
  GetClientRect(window_, &client);
  RECT area = dirty;
  area.top = std::max<LONG>(area.top, headerHeight_);
  if (area.bottom <= area.top || area.right <= area.left) {
    return;
  }
  const BufferedPaint buffer(target, area);
  HDC dc = buffer.dc();
  // The whole area is filled first, so space below the last row, or the whole area with no rows,
  // shows the window colour.
  FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
  const RowSpan span =
      viewport_.RowsBetween(area.top - headerHeight_, area.bottom - 1 - headerHeight_);
  if (rows_ == nullptr || span.last < span.first) {
    return;
  }
  const HGDIOBJ previousFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  RecordRowPainter::Look look;
  look.rowHeight = RowHeight();
  look.horizontalOffset = horizontalOffset_;
  for (int column = 0; column < kListColumnCount; ++column) {
    look.columnWidths[static_cast<std::size_t>(column)] = ColumnWidth(column);
  }
  look.flagImages = flagImages_;
  look.active = GetFocus() == window_;
  look.flagTint =
      AsColorRef(FlagTint(AsRgb(GetSysColor(COLOR_WINDOW)), AsRgb(GetSysColor(COLOR_HIGHLIGHT))));
  RecordRowPainter painter(dc, *rows_, look);
  for (int64_t row = span.first; row <= span.last; ++row) {
    const auto r = static_cast<uint32_t>(row);
    // Rows sit below the header at their viewport top; selected and focused state are read per
    // row.
    painter.PaintRow(r, headerHeight_ + viewport_.RowTop(r), client,
                     selection_->Selection().Contains(r), selection_->FocusRow() == row);
  }
  SelectObject(dc, previousFont);
}

}  // namespace pelmora::win
