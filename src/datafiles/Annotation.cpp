/*
 * Buttons in the annotation window turn water-sample starts and ends, and free text, into
 * annotations. QueueAnnotation converts each one to the archive's Latin-1 form, stamps it with the
 * PC clock and leaves it in the single AnnotationSlot. TakePendingAnnotation empties that slot for
 * the next record built. Only one annotation waits at a time, so queuing over a waiting one drops
 * it with a warning. Annotations keeps the number Start last set, which End reports.
 */
#include "datafiles/Annotation.h"

#include "datafiles/PcRecords.h"
#include "forms/Forms.h"
#include "link/Warning.h"
#include "platform/Format.h"
#include "platform/Latin1.h"

namespace datafiles {

AnnotationSlotState AnnotationSlot;
AnnotationState Annotations;

std::string ArchivedAnnotationText(const std::string& text) {
  return platform::Utf8ToLatin1(text, kAnnotationTextLimit);
}

std::string AnnotationTimeStamp() {
  char stamp[kPcTimeStampSize];
  FormatPcTimeStamp(stamp);
  return stamp;
}

void QueueAnnotation(forms::TAnnotationForm& form, const std::string& text) {
  const std::string stored = ArchivedAnnotationText(text);
  form.LBAnnotation->SetCaption(platform::Latin1ToUtf8(stored));
  if (AnnotationSlot.AnnotationPending == 1) {
    // Emptied before the box opens: the timer steps that run meanwhile take nothing.
    AnnotationSlot.AnnotationPending = 0;
    // Copied before the clear so that the warning can still show the text that is dropped.
    const std::string lost = AnnotationSlot.PendingAnnotation;
    AnnotationSlot.PendingAnnotation.clear();
    kvlink::ShowWarning("Error - Unable to insert this record into the Archive File",
                        platform::Latin1ToUtf8(lost));
  }
  const std::string stamp = AnnotationTimeStamp();
  form.AnnotateDANDT->SetCaption(stamp);
  // For example, stamp "01/02/03\t04:05:06.780" and text "Start Sample 3" give the stamp, one
  // blank, then the text.
  AnnotationSlot.PendingAnnotation = stamp + " " + stored;
  AnnotationSlot.AnnotationPending = 1;
}

bool TakePendingAnnotation(std::string* text) {
  if (AnnotationSlot.AnnotationPending != 1) return false;
  AnnotationSlot.AnnotationPending = 0;
  *text = std::move(AnnotationSlot.PendingAnnotation);
  // Cleared after the move because a moved-from string is only valid, not guaranteed empty.
  AnnotationSlot.PendingAnnotation.clear();
  return true;
}

void ResetAnnotations() {
  AnnotationSlot = {};
  Annotations = {};
}

}  // namespace datafiles

namespace forms {

using datafiles::Annotations;

void TAnnotationForm::BTStartClick(toolkit::Control*) {
  const int32_t n = UDNext->Position();
  // Narrowed to 16 bits, which is what End will report.
  Annotations.WaterSampleNumber = static_cast<int16_t>(n);
  const std::string text = platform::Format("Start Sample %1d", static_cast<int>(n));
  datafiles::QueueAnnotation(*this, text);
  UDNext->SetPosition(n + 1);
  LBNext->SetCaption(platform::Format("Next Water Sample:  %1d", static_cast<int>(n + 1)));
}

void TAnnotationForm::BTEndClick(toolkit::Control*) {
  const std::string text =
      platform::Format("End Sample %1d", static_cast<int>(Annotations.WaterSampleNumber));
  datafiles::QueueAnnotation(*this, text);
}

void TAnnotationForm::BTSendClick(toolkit::Control*) {
  const std::string text = EDITAnnotation->Text();
  EDITAnnotation->SetText("");
  datafiles::QueueAnnotation(*this, text);
}

void TAnnotationForm::BTResetClick(toolkit::Control*) {
  UDNext->SetPosition(1);
  LBNext->SetCaption("Next Water Sample:  1");
  Annotations.WaterSampleNumber = 1;
}

void TAnnotationForm::BTCloseClick(toolkit::Control*) {
  Hide();
}

void TAnnotationForm::UDNextClick(toolkit::Control*, toolkit::UDButton) {
  LBNext->SetCaption(
      platform::Format("Next Water Sample: %1d", static_cast<int>(UDNext->Position())));
}

}  // namespace forms
