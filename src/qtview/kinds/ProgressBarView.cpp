// A progress bar: shows the toolkit's position clamped to its range, without a text.
#include <QProgressBar>
#include <algorithm>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

// Returns nullptr when the parent has no container, as the other kinds do.
QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* bar = new QProgressBar(parent);
  bar->setTextVisible(false);
  return bar;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& pb = static_cast<toolkit::ProgressBar&>(control);
  auto& bar = static_cast<QProgressBar&>(object);
  // Min and Max may come the wrong way round; ordering them keeps setRange valid, so Min 100 and
  // Max 0 give the range 0..100.
  const int low = std::min(pb.Min(), pb.Max());
  const int high = std::max(pb.Min(), pb.Max());
  bar.setRange(low, high);
  // The toolkit holds the position unclamped: Position 150 in 0..100 shows as a full bar while the
  // control still reports 150.
  bar.setValue(std::clamp(pb.Position(), low, high));
  ApplyFont(bar, pb);
  Place(bar, pb);
}

}  // namespace

const KindView kProgressBarView{Create, Refresh};

}  // namespace qtview
