// One Qt object per control, created when its window is first shown (timers: as soon
// as they are known), with the connections that feed a person's input back in.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "qtview/Filters.h"
#include "qtview/FormWindow.h"
#include "qtview/View.h"

namespace qtview {

using toolkit::Kind;

QObject* View::Ensure(toolkit::Control& control) {
  if (QObject* object = ObjectOf(&control)) return object;
  QObject* object = Create(control);
  if (!object) return nullptr;
  objects_[&control] = object;
  Refresh(control);
  return object;
}

QObject* View::Create(toolkit::Control& control) {
  switch (control.GetKind()) {
    case Kind::Form:
      return new FormWindow(*this, static_cast<toolkit::Form&>(control));
    case Kind::Timer:
      return CreateTimer(static_cast<toolkit::Timer&>(control));
    case Kind::FileDialog:
      return nullptr;
    case Kind::MainMenu:
      return CreateMenuBar(static_cast<toolkit::MainMenu&>(control));
    case Kind::MenuItem:
      return CreateMenuItem(static_cast<toolkit::MenuItem&>(control));
    case Kind::TabSheet:
      return CreatePage(static_cast<toolkit::TabSheet&>(control));
    default:
      break;
  }
  QWidget* parent = ContainerFor(control.Parent());
  return parent ? CreateWidget(control, parent) : nullptr;
}

QWidget* View::ContainerFor(toolkit::Control* parent) {
  if (!parent) return nullptr;
  QObject* object = Ensure(*parent);
  if (parent->GetKind() == Kind::Form) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? window->Client() : nullptr;
  }
  return qobject_cast<QWidget*>(object);
}

QObject* View::CreateWidget(toolkit::Control& control, QWidget* parent) {
  toolkit::Control* c = &control;
  switch (control.GetKind()) {
    case Kind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      new ClickFilter(*this, control, label);
      return label;
    }
    case Kind::Panel: {
      auto* panel = new QLabel(parent);
      panel->setTextFormat(Qt::PlainText);
      panel->setAlignment(Qt::AlignCenter);
      panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
      panel->setAutoFillBackground(true);
      new ClickFilter(*this, control, panel);
      return panel;
    }
    case Kind::GroupBox: {
      auto* box = new QGroupBox(parent);
      box->setAutoFillBackground(true);
      new ClickFilter(*this, control, box);
      return box;
    }
    case Kind::Button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::clicked, button,
                       [this, c, button] { Person(c, button, [c] { c->UserClick(); }); });
      return button;
    }
    case Kind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(false);
      auto* box = static_cast<toolkit::ComboBox*>(c);
      // activated comes from a person only, also when the same item is chosen again.
      QObject::connect(combo, &QComboBox::activated, combo, [this, box, combo](int index) {
        Person(box, combo, [box, index] { box->UserChoose(index); });
      });
      return combo;
    }
    case Kind::ListBox: {
      auto* list = new QListWidget(parent);
      auto* box = static_cast<toolkit::ListBox*>(c);
      new ListFilter(*this, *box, list);
      QObject::connect(list, &QListWidget::currentRowChanged, list, [this, box, list](int row) {
        Person(box, list, [box, row] {
          if (!box->MultiSelect() && row != box->ItemIndex()) box->UserSelect(row);
        });
      });
      return list;
    }
    case Kind::PageControl: {
      auto* tabs = new QTabWidget(parent);
      // Qt has no tabs on several rows; scroll arrows stand in.
      tabs->setUsesScrollButtons(true);
      tabs->setElideMode(Qt::ElideNone);
      auto* pages = static_cast<toolkit::PageControl*>(c);
      // currentChanged, not tabBarClicked: Qt switches first (by mouse or keyboard) and
      // the refresh after UserChoosePage puts Qt back on the page the toolkit chose.
      QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, pages, tabs](int index) {
        Person(pages, tabs, [pages, index] { pages->UserChoosePage(index); });
      });
      return tabs;
    }
    default:
      // A kind the windows do not draw; its children still need a place.
      return new QWidget(parent);
  }
}

QObject* View::CreatePage(toolkit::TabSheet& page) {
  auto* owner = dynamic_cast<toolkit::PageControl*>(page.Parent());
  auto* tabs = owner ? qobject_cast<QTabWidget*>(Ensure(*owner)) : nullptr;
  if (!tabs) return nullptr;
  // Qt's tab index is the toolkit's page index: the pages before this one come first.
  const auto pages = owner->Pages();
  int index = 0;
  while (index < static_cast<int>(pages.size()) && pages[index] != &page) Ensure(*pages[index++]);
  auto* widget = new QWidget;
  QSignalBlocker block(tabs);
  tabs->insertTab(index, widget, QString());
  return widget;
}

QObject* View::CreateMenuBar(toolkit::MainMenu& menu) {
  toolkit::Form* form = menu.OwnerForm();
  if (form->Menu() != &menu) return nullptr;
  auto* window = dynamic_cast<FormWindow*>(Ensure(*form));
  if (!window) return nullptr;
  auto* bar = new QMenuBar(window);
  window->SetBar(bar);
  window->SetClientSize(form->ClientWidth(), form->ClientHeight());
  return bar;
}

QMenu* View::SubmenuOf(toolkit::MenuItem& item) {
  auto* action = qobject_cast<QAction*>(Ensure(item));
  if (!action) return nullptr;
  if (QMenu* menu = action->menu()) return menu;
  auto* menu = new QMenu(WidgetOf(item.OwnerForm()));
  action->setMenu(menu);
  // The original menus fire a parent item's click as its submenu opens; handlers use it
  // to set their items' check marks.
  toolkit::MenuItem* parent = &item;
  QObject::connect(menu, &QMenu::aboutToShow, action, [this, parent, action] {
    Person(parent, action, [parent] { parent->UserClick(); });
  });
  return menu;
}

QObject* View::CreateMenuItem(toolkit::MenuItem& item) {
  toolkit::Control* parent = item.Parent();
  QWidget* window = WidgetOf(item.OwnerForm());
  if (!parent || !window) return nullptr;
  QWidget* holder = nullptr;
  if (parent->GetKind() == Kind::MainMenu)
    holder = qobject_cast<QMenuBar*>(Ensure(*parent));
  else if (parent->GetKind() == Kind::MenuItem)
    holder = SubmenuOf(static_cast<toolkit::MenuItem&>(*parent));
  if (!holder) return nullptr;
  // In the order of the items: the ones before this one come first.
  for (toolkit::Control* sibling : parent->Children()) {
    if (sibling == &item) break;
    if (sibling->GetKind() == Kind::MenuItem) Ensure(*sibling);
  }
  auto* action = new QAction(window);
  holder->addAction(action);
  auto* c = static_cast<toolkit::Control*>(&item);
  QObject::connect(action, &QAction::triggered, action,
                   [this, c, action] { Person(c, action, [c] { c->UserClick(); }); });
  return action;
}

QObject* View::CreateTimer(toolkit::Timer& timer) {
  auto* qtimer = new QTimer;
  qtimer->setTimerType(Qt::PreciseTimer);
  toolkit::Timer* t = &timer;
  // Queued: a plain connection is not delivered again while its slot runs, and the
  // program relies on a timer ticking again while a box its own handler opened is open.
  QObject::connect(
      qtimer, &QTimer::timeout, qtimer,
      [this, t, qtimer] {
        Person(t, qtimer, [t] {
          if (t->Enabled()) t->Tick();
        });
      },
      Qt::QueuedConnection);
  return qtimer;
}

}  // namespace qtview
