// Renders one window of the running application to a PNG file, on Qt's offscreen
// platform (no display needed):
//   kvhost-render --form TForm1 --out /tmp/main.png [--page 2] [--run-ms 1500]
//                 [--choose LoggerPortCB=1] [--click MenuAdvanced] [--wait 1000]
//                 [--type TAnnotationForm.EDITAnnotation=Temp] [--choose Tabs=3] ...
// --page chooses a page of the window's page control ("Tabs", else its first one) as a
// person's click on the tab would; --run-ms runs the event loop (and so the timers)
// that long before the picture is taken. Before that, in the order given, --choose
// makes a person's choice in a combo box of the main window, --click a person's click on
// one of its controls or menu items, --type a person's typing into an edit box, and
// --wait runs the event loop (with KVHOST_COM1 at
// a simulated logger, the window can be seen showing a live status and a received setup). Nobody
// can answer a box offscreen: every box is written to stderr and answered with its first button,
// file dialogs are cancelled. A control of another window is named FORM.NAME
// (--click TAnnotationForm.BTStart).
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "qtview/QtApplication.h"
#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

namespace {

struct Options {
  std::string form = "TForm1";
  std::string out;
  int page = -1;
  int runMs = 0;
  // What a person does first, in order: choose (name, index), click (name, -1) or wait
  // ("", milliseconds).
  struct Step {
    enum Kind { Choose, Click, Type, Wait } kind;
    std::string name;
    int value = 0;
    std::string text;  // what Type types
  };
  std::vector<Step> steps;
};

int Usage() {
  std::fputs(
      "usage: kvhost-render --form NAME --out FILE.png [--page N] [--run-ms MS]\n"
      "                     [--choose NAME=INDEX] [--click NAME] [--type NAME=TEXT]\n"
      "                     [--wait MS] ...\n"
      "  --form    the window, by its form name (default TForm1)\n"
      "  --out     the PNG file to write\n"
      "  --page    the page of the window's page control to show, from 0\n"
      "  --run-ms  milliseconds of the event loop to run before rendering\n"
      "  --choose  NAME=INDEX: choose item INDEX of the main window's combo box NAME, or\n"
      "            page INDEX of its page control NAME (Tabs), as a click on the tab\n"
      "  --click   NAME: click the main window's control or menu item NAME\n"
      "  --type    NAME=TEXT: type TEXT (UTF-8) into the edit box NAME, key by key\n"
      "  a control of another window is named FORM.NAME\n"
      "  --wait    MS: run the event loop that long before the next step\n",
      stderr);
  return 2;
}

bool ParseInt(const char* text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > 24 * 3600 * 1000) return false;
  *value = static_cast<int>(v);
  return true;
}

bool Parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--form")
      options->form = value;
    else if (arg == "--out")
      options->out = value;
    else if (arg == "--page") {
      if (!ParseInt(value, &options->page)) return false;
    } else if (arg == "--run-ms") {
      if (!ParseInt(value, &options->runMs)) return false;
    } else if (arg == "--choose") {
      const std::string choice = value;
      const size_t eq = choice.find('=');
      int index = 0;
      if (eq == std::string::npos || !ParseInt(choice.c_str() + eq + 1, &index)) return false;
      options->steps.push_back({Options::Step::Choose, choice.substr(0, eq), index, ""});
    } else if (arg == "--click") {
      options->steps.push_back({Options::Step::Click, value, 0, ""});
    } else if (arg == "--type") {
      const std::string typing = value;
      const size_t eq = typing.find('=');
      if (eq == std::string::npos) return false;
      options->steps.push_back(
          {Options::Step::Type, typing.substr(0, eq), 0, typing.substr(eq + 1)});
    } else if (arg == "--wait") {
      int ms = 0;
      if (!ParseInt(value, &ms)) return false;
      options->steps.push_back({Options::Step::Wait, "", ms, ""});
    } else
      return false;
  }
  return !options->out.empty() && !options->form.empty();
}

// Offscreen nobody can answer a box: each one is written out and answered with its
// first button; file dialogs are cancelled.
class PrintedDialogs : public toolkit::Dialogs {
 public:
  toolkit::Answer MessageBox(const std::string& text, const std::string& caption,
                             toolkit::Buttons buttons, toolkit::Icon) override {
    std::fprintf(stderr, "kvhost-render: box \"%s\": %s\n", caption.c_str(), text.c_str());
    switch (buttons) {
      case toolkit::Buttons::OK:
      case toolkit::Buttons::OKCancel:
        return toolkit::Answer::OK;
      case toolkit::Buttons::YesNo:
      case toolkit::Buttons::YesNoCancel:
        return toolkit::Answer::Yes;
      case toolkit::Buttons::RetryCancel:
        return toolkit::Answer::Retry;
    }
    return toolkit::Answer::OK;
  }
  void Beep(toolkit::BeepKind) override {}
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest&) override {
    return std::nullopt;
  }
};

toolkit::PageControl* PagesOf(const toolkit::Form& form) {
  if (auto* tabs = form.Find<toolkit::PageControl>("Tabs")) return tabs;
  for (const auto& control : form.Controls())
    if (auto* pages = dynamic_cast<toolkit::PageControl*>(control.get())) return pages;
  return nullptr;
}

void RunFor(int ms) {
  if (ms <= 0 || toolkit::Terminated()) return;
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

int Render(const Options& options, qtview::Session& session) {
  app::StartApplication();
  toolkit::Form* form = app::FindForm(options.form);
  if (!form) {
    std::fprintf(stderr, "kvhost-render: no window named %s\n", options.form.c_str());
    return 1;
  }
  toolkit::Form* main = app::FindForm("TForm1");
  for (const Options::Step& step : options.steps) {
    if (step.kind == Options::Step::Wait) {
      RunFor(step.value);
      continue;
    }
    const size_t dot = step.name.find('.');
    toolkit::Form* owner =
        dot == std::string::npos ? main : app::FindForm(step.name.substr(0, dot));
    toolkit::Control* control = owner ? owner->Find<toolkit::Control>(step.name.substr(
                                            dot == std::string::npos ? 0 : dot + 1))
                                      : nullptr;
    auto* combo = dynamic_cast<toolkit::ComboBox*>(control);
    auto* pages = dynamic_cast<toolkit::PageControl*>(control);
    auto* edit = dynamic_cast<toolkit::Edit*>(control);
    if (!control || (step.kind == Options::Step::Choose && !combo && !pages) ||
        (step.kind == Options::Step::Type && !edit)) {
      std::fprintf(stderr, "kvhost-render: there is no %s %s\n",
                   step.kind == Options::Step::Choose ? "combo box or page control"
                   : step.kind == Options::Step::Type ? "edit box"
                                                      : "control",
                   step.name.c_str());
      return 1;
    }
    if (step.kind == Options::Step::Choose && pages) {
      // A page chosen before what follows: choosing some pages clears what they show.
      pages->UserChoosePage(step.value);
    } else if (step.kind == Options::Step::Choose) {
      combo->UserChoose(step.value);
    } else if (step.kind == Options::Step::Type) {
      // Over the selected text, one character (of UTF-8) at a time.
      for (size_t n = 1; n <= step.text.size(); ++n)
        if (n == step.text.size() || (static_cast<unsigned char>(step.text[n]) & 0xC0) != 0x80)
          edit->UserType(step.text.substr(0, n));
    } else {
      control->UserClick();
    }
  }
  form->Show();
  if (options.page >= 0) {
    toolkit::PageControl* pages = PagesOf(*form);
    if (!pages || options.page >= pages->PageCount()) {
      std::fprintf(stderr, "kvhost-render: %s has no page %d\n", options.form.c_str(),
                   options.page);
      return 1;
    }
    pages->UserChoosePage(options.page);
    // A page without its tab cannot be clicked; it is shown as code would show it.
    if (pages->ActivePageIndex() != options.page)
      pages->SetActivePage(pages->Pages()[options.page]);
  }
  RunFor(options.runMs);
  QWidget* window = session.GetView().WidgetOf(form);
  if (!window) {
    std::fprintf(stderr, "kvhost-render: %s is not shown\n", options.form.c_str());
    return 1;
  }
  QCoreApplication::processEvents();
  if (!window->grab().save(QString::fromStdString(options.out), "PNG")) {
    std::fprintf(stderr, "kvhost-render: cannot write %s\n", options.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) return Usage();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qtview::QtApplication application(argc, argv);
  int status = 1;
  {
    qtview::Session session;
    PrintedDialogs dialogs;
    toolkit::SetDialogs(&dialogs);
    try {
      status = Render(options, session);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kvhost-render: %s\n", e.what());
    }
    try {
      app::StopApplication();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kvhost-render: %s\n", e.what());
    }
    toolkit::SetDialogs(nullptr);
  }
  return status;
}
