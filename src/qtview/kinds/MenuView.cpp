// A window's main menu (a menu bar kept inside the window) and its items: a QAction per
// item, a QMenu under each item that has items of its own.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "qtview/FormWindow.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

namespace qtview {
namespace {

using toolkit::Kind;

QObject* CreateBar(View& view, toolkit::Control& control) {
  toolkit::Form* form = control.OwnerForm();
  if (form->Menu() != &control) return nullptr;
  auto* window = dynamic_cast<FormWindow*>(view.Ensure(*form));
  if (!window) return nullptr;
  auto* bar = new QMenuBar(window);
  window->SetBar(bar);
  window->SetClientSize(form->ClientWidth(), form->ClientHeight());
  return bar;
}

void RefreshBar(View&, toolkit::Control& control, QObject& object) {
  static_cast<QWidget&>(object).setEnabled(control.Enabled());
}

QMenu* SubmenuOf(View& view, toolkit::MenuItem& item) {
  auto* action = qobject_cast<QAction*>(view.Ensure(item));
  if (!action) return nullptr;
  if (QMenu* menu = action->menu()) return menu;
  auto* menu = new QMenu(view.WidgetOf(item.OwnerForm()));
  action->setMenu(menu);
  // The original menus fire a parent item's click as its submenu opens; handlers use it
  // to set their items' check marks.
  toolkit::MenuItem* parent = &item;
  QObject::connect(menu, &QMenu::aboutToShow, action, [&view, parent, action] {
    view.Person(parent, action, [parent] { parent->UserClick(); });
  });
  return menu;
}

QObject* CreateItem(View& view, toolkit::Control& item) {
  toolkit::Control* parent = item.Parent();
  QWidget* window = view.WidgetOf(item.OwnerForm());
  if (!parent || !window) return nullptr;
  QWidget* holder = nullptr;
  if (parent->GetKind() == Kind::MainMenu)
    holder = qobject_cast<QMenuBar*>(view.Ensure(*parent));
  else if (parent->GetKind() == Kind::MenuItem)
    holder = SubmenuOf(view, static_cast<toolkit::MenuItem&>(*parent));
  if (!holder) return nullptr;
  // In the order of the items: the ones before this one come first.
  for (toolkit::Control* sibling : parent->Children()) {
    if (sibling == &item) break;
    if (sibling->GetKind() == Kind::MenuItem) view.Ensure(*sibling);
  }
  auto* action = new QAction(window);
  holder->addAction(action);
  toolkit::Control* c = &item;
  QObject::connect(action, &QAction::triggered, action,
                   [&view, c, action] { view.Person(c, action, [c] { c->UserClick(); }); });
  return action;
}

void RefreshItem(View& view, toolkit::Control& control, QObject& object) {
  auto& item = static_cast<toolkit::MenuItem&>(control);
  auto& action = static_cast<QAction&>(object);
  action.setSeparator(item.IsSeparator());
  if (!item.IsSeparator()) action.setText(Q(item.Caption()));
  action.setEnabled(item.Enabled());
  action.setVisible(item.Visible());
  // A check mark only where the toolkit has one: Qt toggles a checkable action itself
  // when it is triggered, and the refresh after the click puts the toolkit's state back.
  action.setCheckable(item.Checked());
  action.setChecked(item.Checked());
  // The bar's items decide its height; the client area keeps the form's size.
  toolkit::Form* form = item.OwnerForm();
  if (FormWindow* window = view.WindowOf(form); window && item.Parent() == form->Menu())
    window->SetClientSize(std::max(0, form->ClientWidth()), std::max(0, form->ClientHeight()));
}

}  // namespace

const KindView kMainMenuView{CreateBar, RefreshBar};
const KindView kMenuItemView{CreateItem, RefreshItem};

}  // namespace qtview
