// Annotations of the archive: water-sample marks and free text, stamped with the PC
// clock, waiting in one slot for the next record the PC builds, which carries the
// waiting text as its channel-9 line.
#pragma once

#include <cstdint>
#include <string>

namespace forms {
class TAnnotationForm;
}

namespace datafiles {

// The longest annotation text, in characters; longer text is cut.
inline constexpr size_t kAnnotationTextLimit = 199;

struct AnnotationSlotState {
  int32_t AnnotationPending = 0;
  // The stamp of the moment it was queued, one blank, the text: Latin-1 bytes, as the
  // archive stores them.
  std::string PendingAnnotation;
};
extern AnnotationSlotState AnnotationSlot;

struct AnnotationState {
  // The water sample last started.
  int16_t WaterSampleNumber = 1;
};
extern AnnotationState Annotations;

// A person's text (UTF-8) as the archive stores it: Latin-1, at most
// kAnnotationTextLimit characters, '?' for a character Latin-1 lacks.
std::string ArchivedAnnotationText(const std::string& text);

// The PC time stamp of now: "MM/DD/YY", a TAB, "HH:MM:SS.mmm" of local time, the
// milliseconds in tens.
std::string AnnotationTimeStamp();

// Stamps `text` (UTF-8, as the window has it) and puts it in the slot as the archive
// stores it; a waiting annotation is lost, with a warning. `LBAnnotation` shows the
// text as stored, so that a cut or a '?' is seen.
void QueueAnnotation(forms::TAnnotationForm& form, const std::string& text);

// What the next PC-built record carries as its channel-9 text: the waiting annotation,
// the slot emptied; nothing when none waits.
bool TakePendingAnnotation(std::string* text);

void ResetAnnotations();

}  // namespace datafiles
