// The whole application under the view, as main runs it: started, its loop run with
// its timers ticking, ended by closing the main window, torn down.
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "QtViewHelpers.h"
#include "app/Application.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/RunDirectory.h"
#include "forms/Forms.h"
#include "qtview/FormWindow.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

// The kinds that have no Qt object of their own.
bool Drawn(const Control& c) {
  if (c.GetKind() == Kind::FileDialog) return false;
  if (c.GetKind() == Kind::MainMenu) return c.OwnerForm()->Menu() == &c;
  return true;
}

TEST_F(AppUnderViewTest, RunsUntilItsMainWindowIsClosed) {
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  Form* main = app::FindForm("TForm1");
  ASSERT_NE(main, nullptr);
  qtview::FormWindow* window = View().WindowOf(main);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Client()->size(), QSize(main->ClientWidth(), main->ClientHeight()));
  for (const auto& control : main->Controls()) {
    if (Drawn(*control)) {
      EXPECT_NE(View().ObjectOf(control.get()), nullptr) << control->Name();
    }
  }
  // The other windows wait to be shown.
  EXPECT_EQ(View().ObjectOf(app::FindForm("TSleepForm")), nullptr);

  QPointer<QWidget> gone = window;
  QTimer::singleShot(400, window, [window] { window->close(); });
  EXPECT_TRUE(ExecEnds(10000));
  EXPECT_TRUE(Terminated());
  app::StopApplication();
  EXPECT_TRUE(gone.isNull());
}

// The run list is read in columns: it and its header take a fixed-pitch face, so that a
// line's columns fall at the same place whatever its characters, as in the header.
TEST_F(AppUnderViewTest, TheRunListAndItsHeaderAreInAFixedPitchFace) {
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  Form* main = app::FindForm("TForm1");
  ASSERT_NE(main, nullptr);
  auto* list = Widget<QListWidget>(main->Find("LBProfiles"));
  auto* header = Widget<QLabel>(main->Find("LBHeader"));
  ASSERT_TRUE(list && header);
  for (QWidget* w :
       std::initializer_list<QWidget*>{list, header, Widget<QLabel>(main->Find("LBVoltage"))}) {
    EXPECT_TRUE(QFontInfo(w->font()).fixedPitch()) << QFontInfo(w->font()).family().toStdString();
    EXPECT_EQ(w->font().pointSize(), QApplication::font().pointSize());
  }
  // Two modes of different letters, and the header: each column at the same x.
  const QFontMetrics m = list->fontMetrics();
  const QString lines[] = {" 005     MOOR     04/05/07  14:03:12",
                           " 111     ANLG     11/11/11  11:11:11", header->text().left(36)};
  for (int column : {8, 17, 28, 36})
    for (const QString& line : lines)
      EXPECT_EQ(m.horizontalAdvance(line.left(column)), m.horizontalAdvance(lines[0].left(column)))
          << line.toStdString() << " at " << column;
  EXPECT_EQ(header->fontMetrics().horizontalAdvance(lines[2]), m.horizontalAdvance(lines[2]));
}

// The application started in the Advanced User mode, which shows every working page,
// with `page` chosen as a person would choose it.
forms::TForm1* StartOnPage(TabSheet* forms::TForm1::*page) {
  app::StartApplication();
  auto* main = static_cast<forms::TForm1*>(app::FindForm("TForm1"));
  if (!main) return nullptr;
  main->MenuAdvanced->UserClick();
  const std::vector<TabSheet*> pages = main->Tabs->Pages();
  const auto at = std::find(pages.begin(), pages.end(), main->*page);
  if (at != pages.end()) main->Tabs->UserChoosePage(static_cast<int>(at - pages.begin()));
  return main;
}

// The raw display at the window's start size: a line of its longest, 101 characters,
// shows every character, the newest line whole in sight once the memo is full.
TEST_F(AppUnderViewTest, TheRawDisplayShowsEveryCharacterOfItsLongestLine) {
  BoxAnswerer answerer(QMessageBox::Ok);
  forms::TForm1* main = StartOnPage(&forms::TForm1::TSRealTime);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->Tabs->ActivePage(), main->TSRealTime);
  auto* box = Widget<QPlainTextEdit>(main->Memo1);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(RunUntil([&] { return box->isVisible(); }));

  // A sentence without a blank, padded with the widest letter, its checksum last, typed
  // on the terminal line; the display ends it at 101 characters.
  std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
  while (sentence.size() < 98) sentence += "W";
  sentence += "*47";
  for (int n = 0; n < 101; ++n) {
    main->EditSendText->UserType(sentence);
    main->BTSendText->UserClick();
  }
  // A line of 101 characters ends as its last one comes; the line end after it adds an
  // empty line.
  const std::vector<std::string>& lines = main->Memo1->Lines();
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(lines[lines.size() - 2], sentence);
  ASSERT_EQ(lines.back(), "");
  RunFor(50);
  const QRect viewport = box->viewport()->rect();
  const QTextBlock last = box->document()->lastBlock().previous();
  ASSERT_EQ(last.text().toStdString(), sentence);
  for (int i = 0; i <= 101; ++i) {
    QTextCursor at(box->document());
    at.setPosition(last.position() + i);
    const QRect r = box->cursorRect(at);
    EXPECT_TRUE(viewport.contains(r.topLeft()) && viewport.contains(r.bottomLeft()))
        << "character " << i << " at " << r.x() << "," << r.y();
  }
  app::StopApplication();
}

// The runs of ink in `area` of an image, left to right, a run ending where more than
// `gap` pixels without ink follow.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, const QRect& area, int gap) {
  std::vector<std::pair<int, int>> runs;
  const QRect in = area & image.rect();
  for (int x = in.left(); x <= in.right(); ++x) {
    bool ink = false;
    for (int y = in.top(); y <= in.bottom() && !ink; ++y) ink = qGray(image.pixel(x, y)) < 128;
    if (!ink) continue;
    if (!runs.empty() && x - runs.back().second <= gap)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

// Each word of the header, drawn, stands over its column of a listed line, drawn: its
// middle within the column's text, for sizes in K and in bytes, voltages of one digit
// and of two; "Voltage" is centred over Start and End.
TEST_F(AppUnderViewTest, EachWordOfTheRunListsHeaderStandsOverItsColumn) {
  BoxAnswerer answerer(QMessageBox::Ok);
  forms::TForm1* main = StartOnPage(&forms::TForm1::TSUpload);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->Tabs->ActivePage(), main->TSUpload);

  datafiles::DirectoryEntry inK;  // the listed worked example
  inK.runNumber = 5;
  inK.mode = 1;
  inK.startTime = 1175781792;  // 04/05/07 14:03:12
  inK.size = 123456;
  inK.startMillivolts = 12100;
  inK.endMillivolts = 11800;
  datafiles::DirectoryEntry inBytes = inK;
  inBytes.runNumber = 117;
  inBytes.size = 500;
  inBytes.startMillivolts = 9500;
  inBytes.endMillivolts = 0;
  main->LBProfiles->Add(datafiles::RunListLine(inK));
  main->LBProfiles->Add(datafiles::RunListLine(inBytes));

  auto* list = Widget<QListWidget>(main->LBProfiles);
  auto* header = Widget<QLabel>(main->LBHeader);
  auto* voltage = Widget<QLabel>(main->LBVoltage);
  ASSERT_TRUE(list && header && voltage);
  QWidget* sheet = header->parentWidget();
  ASSERT_TRUE(RunUntil([&] { return sheet->isVisible() && list->count() == 2; }));
  const QImage image = sheet->grab().toImage();
  const int gap = list->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 3 / 2;
  const std::vector<std::pair<int, int>> words = InkRuns(image, header->geometry(), gap);
  ASSERT_EQ(words.size(), 7u) << header->text().toStdString();
  const char* names[] = {"Run #", "Mode", "Date", "Time", "Start", "End", "Size"};
  for (int row = 0; row < 2; ++row) {
    // The item's row within the list's viewport, its frame left out.
    const QPoint viewport = list->viewport()->mapTo(sheet, QPoint(0, 0));
    const QRect item = list->visualItemRect(list->item(row)).translated(viewport) &
                       QRect(viewport, list->viewport()->size());
    const std::vector<std::pair<int, int>> columns = InkRuns(image, item, gap);
    ASSERT_GE(columns.size(), 7u) << list->item(row)->text().toStdString();
    for (std::size_t k = 0; k < words.size(); ++k) {
      const int middle = (words[k].first + words[k].second) / 2;
      EXPECT_GE(middle, columns[k].first) << names[k] << " over line " << row;
      EXPECT_LE(middle, columns[k].second) << names[k] << " over line " << row;
    }
  }
  const std::vector<std::pair<int, int>> above = InkRuns(image, voltage->geometry(), gap);
  ASSERT_EQ(above.size(), 1u);
  const int char0 = list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  EXPECT_NEAR((above[0].first + above[0].second) / 2.0, (words[4].first + words[5].second) / 2.0,
              char0);
  app::StopApplication();
}

// However small a size a host setup file gives it, the window's client area is no
// smaller than the design's, which holds the left column at its tallest.
TEST_F(AppUnderViewTest, TheWindowIsNeverSmallerThanItsDesign) {
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  auto* main = static_cast<forms::TForm1*>(app::FindForm("TForm1"));
  ASSERT_NE(main, nullptr);
  qtview::FormWindow* window = View().WindowOf(main);
  ASSERT_NE(window, nullptr);
  const QSize design(main->ClientWidth(), main->ClientHeight());
  EXPECT_EQ(window->Client()->size(), design);
  std::string text = main->HostSetupFileText();
  const std::size_t record3 = text.find("\n3 3 ");
  ASSERT_NE(record3, std::string::npos);
  text.replace(record3 + 1, text.find('\n', record3 + 1) - record3 - 1, "3 3 0 10 10\r");
  { std::ofstream("tiny.kvh", std::ios::binary) << text; }
  ASSERT_EQ(main->ApplyHostSetupFile("tiny.kvh"), 1);
  EXPECT_TRUE(answerer.Seen().empty());
  // The left column at its tallest but for the two warning panels: the setup panel, the
  // port group and a received status.
  main->PStore->SetVisible(true);
  main->LoggerPortGB->SetVisible(true);
  main->LoggerStatusGB->SetHeight(273);
  main->FormResize(nullptr);
  RunFor(100);
  const QSize client = window->Client()->size();
  EXPECT_EQ(client, QSize(main->ClientWidth(), main->ClientHeight()));
  EXPECT_GE(client.width(), design.width());
  EXPECT_GE(client.height(), design.height());
  for (Control* c : std::initializer_list<Control*>{main->LoggerStatusGB, main->Tabs}) {
    EXPECT_LE(c->Left() + c->Width(), client.width()) << c->Name();
    EXPECT_LE(c->Top() + c->Height(), client.height()) << c->Name();
  }
  app::StopApplication();
}

// A PC-Logger row's name carries its port's count each second; the widest count it can
// show, four figures and a unit, stands whole beside the row's function combo, as it does
// on the Data Status page within its row's box.
TEST_F(AppUnderViewTest, APcLoggerRowsCountShowsWholeBesideItsFunctionCombo) {
  BoxAnswerer answerer(QMessageBox::Ok);
  forms::TForm1* main = StartOnPage(&forms::TForm1::TSPCLogger);
  ASSERT_NE(main, nullptr);
  const int32_t most = std::numeric_limits<int32_t>::max();
  const struct Row {
    int32_t function;
    int32_t count;
    const char* shown;
  } rows[] = {
      {datafiles::kPortLoggerOutput, 9999, "Port 1:  Out 9999"},
      {datafiles::kPortLoggerOutput, 99999, "Port 2:  Out 99999"},
      {datafiles::kPortLoggerOutput, 10239999, "Port 3:  Out 9999K"},
      {datafiles::kPortLoggerOutput, most, "Port 4:  Out 2047M"},
      {datafiles::kPortMeterInput, 99999, "Port 5:  In  99999"},
      {datafiles::kPortMeterInput, 10239999, "Port 6:  In  9999K"},
      {datafiles::kPortMeterInput, most, "Port 7:  In  2047M"},
      {datafiles::kPortLoggerOutput, 10239999, "Port 8:  Out 9999K"},
  };
  for (int k = 1; k <= 8; ++k) {
    datafiles::PcPortEntry& e = datafiles::PcPorts.PcPortTable[static_cast<size_t>(k)];
    const Row& r = rows[k - 1];
    e.portFunction = r.function;
    (r.function == datafiles::kPortLoggerOutput ? e.outputBytes : e.inputBytesLastSecond) = r.count;
  }
  main->ShowPcPortCounts();
  RunFor(50);
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    auto* name = Widget<QLabel>(main->PCPort[k]);
    auto* combo = Widget<QWidget>(main->PortTypeCB[k]);
    ASSERT_TRUE(name && combo);
    ASSERT_EQ(name->text().toStdString(), rows[k - 1].shown);
    const int width = name->fontMetrics().horizontalAdvance(name->text());
    EXPECT_LE(width, main->PCPort[k]->Width());
    EXPECT_LE(name->x() + width, combo->x());
    auto* row = Widget<QLabel>(main->DSPCPort[k]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), name->text());
    EXPECT_LE(row->fontMetrics().horizontalAdvance(row->text()), main->DSPCPort[k]->Width());
  }
  app::StopApplication();
}

// Escape closes each of the program's own windows as its close box would, wherever the
// keyboard focus is in it; an open combo box's list takes the first Escape and closes.
// The main window stays: it ends only through Exit's question or its close box.
TEST_F(AppUnderViewTest, EscapeClosesEveryWindowButTheMainOneAsItsCloseBoxWould) {
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  auto* main = static_cast<forms::TForm1*>(app::FindForm("TForm1"));
  ASSERT_NE(main, nullptr);
  // In a logging mode the test dialog's close hides the Real Time Data page again.
  main->MenuMoored->UserClick();
  ASSERT_FALSE(main->TSRealTime->TabVisible());

  // Escape where the person is: the focus is on `control` (nullptr: on the window).
  auto escapeAt = [&](Form* form, const char* control) {
    QWidget* window = View().WidgetOf(form);
    QWidget* at = control ? Widget<QWidget>(form->Find(control)) : window;
    at->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
  };
  struct Case {
    const char* form;
    const char* focus;
  };
  const Case cases[] = {
      {"TForm2", "Button1"},
      {"TSleepForm", "METime"},
      {"TAnnotationForm", "EDITAnnotation"},
      {"TTestPortForm", "CBTestPort"},
      {"TStatsForm", nullptr},
      {"TMuxIDForm", "UDMuxID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    Form* form = app::FindForm(c.form);
    ASSERT_NE(form, nullptr);
    form->Show();
    QWidget* window = View().WidgetOf(form);
    ASSERT_TRUE(window && window->isVisible());
    if (form->Name() == "TTestPortForm") {
      form->Find<Button>("BTTestPort")->UserClick();
      ASSERT_TRUE(main->TSRealTime->TabVisible());
      auto* combo = Widget<QComboBox>(form->Find("CBTestPort"));
      combo->showPopup();
      ASSERT_TRUE(RunUntil([] { return QApplication::activePopupWidget() != nullptr; }));
      QWidget* popup = QApplication::activePopupWidget();
      QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
      ASSERT_TRUE(RunUntil([] { return QApplication::activePopupWidget() == nullptr; }));
      EXPECT_TRUE(form->Visible()) << "the list closed, not the window";
    }
    escapeAt(form, c.focus);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(window->isVisible());
  }
  // The test dialog's close did what its close box does: the page is hidden again.
  EXPECT_FALSE(main->TSRealTime->TabVisible());

  escapeAt(main, "BTGetDirectory");
  RunFor(50);
  EXPECT_TRUE(main->Visible());
  EXPECT_TRUE(View().WidgetOf(main)->isVisible());
  EXPECT_FALSE(Terminated());
  EXPECT_TRUE(answerer.Seen().empty());
}

}  // namespace
}  // namespace qtviewtest
