#include "datafiles/ExtractRunFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "datafiles/Repack.h"
#include "datafiles/RunSummary.h"
#include "datafiles/Upload.h"
#include "link/Warning.h"
#include "monitor/ArchiveRecord.h"
#include "monitor/StatsWindow.h"
#include "platform/Format.h"
#include "platform/OpenFile.h"

namespace datafiles {

ExtractionState Extraction;

namespace {

using platform::Format;

constexpr char kFileError[] = "File Extraction Error";

constexpr const char* kSlotNames[kExtractSlots] = {
    "Port1.%03d", "Port2.%03d", "Port3.%03d",  "Port4.%03d",   "Port5.%03d",   "Port6.%03d",
    "Port7.%03d", "Port8.%03d", "analog.%03d", "Battery.%03d", "timestp.%03d", "archive.%03d"};

// Reads the run file front to back through one buffer; a bad header is stepped over one
// byte at a time without going back to the disk.
class RunFileReader {
 public:
  explicit RunFileReader(std::FILE* file) : file_(file), buffer_(kBufferBytes) {}

  // Makes `count` bytes available from the current position if the file holds them;
  // returns how many are.
  size_t Fill(size_t count) {
    if (end_ - pos_ >= count) return count;
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < count) {
      const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
      if (got == 0) break;
      end_ += got;
    }
    return std::min(count, end_);
  }
  const uint8_t* Here() const { return buffer_.data() + pos_; }
  void Skip(size_t count) {
    pos_ += count;
    offset_ += static_cast<int64_t>(count);
  }
  int64_t Offset() const { return offset_; }

 private:
  static constexpr size_t kBufferBytes = 1 << 16;
  std::FILE* file_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int64_t offset_ = 0;
};

// The bytes the reader steps over after a bad header until a valid one turns up, or to
// the end of the file when none does: counted whole, so that the operator hears of them
// once, after the run.
class SkippedBytes {
 public:
  void From(int64_t at) {
    if (stretchFrom_ >= 0) return;
    stretchFrom_ = at;
    if (first_ < 0) first_ = at;
  }
  void To(int64_t at) {
    if (stretchFrom_ < 0) return;
    count_ += at - stretchFrom_;
    stretches_ += 1;
    end_ = at;
    stretchFrom_ = -1;
  }
  int64_t Count() const { return count_; }
  int64_t First() const { return first_; }
  // The byte after the last one skipped.
  int64_t End() const { return end_; }
  // The runs of bytes skipped: one for each record header the reader lost and found.
  int64_t Stretches() const { return stretches_; }

 private:
  int64_t count_ = 0;
  int64_t first_ = -1;
  int64_t end_ = -1;
  int64_t stretches_ = 0;
  int64_t stretchFrom_ = -1;
};

// The operator's one word on the skipped bytes. The reader finds the next record by the
// first valid header after a damaged one, and a damaged record's body may hold one: what
// stands near the damage may be a false record, or real ones may have been stepped over.
std::string SkippedBytesText(const std::string& path, const SkippedBytes& skipped) {
  const auto count = static_cast<uint64_t>(skipped.Count());
  const auto first = static_cast<long long>(skipped.First());
  const auto last = static_cast<long long>(skipped.End() - 1);
  std::string where;
  if (skipped.Stretches() > 1)
    where = Format("in %lld places between byte %lld and byte %lld",
                   static_cast<long long>(skipped.Stretches()), first, last);
  else if (count == 1)
    where = Format("at byte %lld", first);
  else
    where = Format("from byte %lld to byte %lld", first, last);
  return Format(
      "The run file %s is damaged: %s, %s, %s skipped in search of the next record; "
      "records near the damage may be missing or wrong.",
      path.c_str(), platform::CountOf(count, "byte", "bytes").c_str(), where.c_str(),
      count == 1 ? "was" : "were");
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// One warning the first time an output fails to write.
void CheckWritten(int slot) {
  ExtractOutput& out = Extraction.ExtractOutputFiles[static_cast<size_t>(slot)];
  if (!out.file.Failed() || out.warned) return;
  out.warned = true;
  kvlink::ShowWarning(kFileError,
                      "Unable to write " + Format(kSlotNames[slot], Upload.CurrentRunNumber));
}

bool IsMeterType(int type) {
  return MeterChannelOf(type) >= 0;
}

// The output slot of a record type, and the option its file is opened with; -1 for none.
struct Output {
  int slot = -1;
  int32_t option = 0;
};
Output OutputOf(int type, int32_t option) {
  if (IsMeterType(type)) {
    const int channel = MeterChannelOf(type);
    return {channel == 8 ? int{kSlotAnalog} : kSlotPort1 + channel, option};
  }
  if (type == kTimeStamp) return {kSlotTimeStamp, option};
  if (type == kBattery) return {kSlotBattery, kExtractArchivePlusRaw};
  if (IsMuxRecordType(type) || type == kArchiveHxMux || type == kArchiveHeader)
    return {kSlotArchive, kExtractArchivePlusRaw};
  return {};
}

platform::OutputFile& Archive() {
  return Extraction.ExtractOutputFiles[kSlotArchive].file;
}

// An ARCHIVE HXMUX record: its header turned little-endian in the buffer, traced, and
// under option 1 split into the raw files.
void TakeArchiveRecord(int size, int32_t option) {
  std::span<uint8_t> record(Extraction.RecordBuffer);
  const auto header = monitor::ReadArchiveHeader(record, monitor::ByteOrder::Big);
  monitor::SwapArchiveHeader(record);
  WriteExtractLog(kLogArchiveRecord, 0, header->timeStamp);
  if (option != kExtractArchivePlusRaw) return;
  const size_t dataBytes = size > static_cast<int>(monitor::kArchiveHeaderLength)
                               ? static_cast<size_t>(size) - monitor::kArchiveHeaderLength
                               : 0;
  SplitArchiveRecord(Upload.CurrentRunNumber, static_cast<int16_t>(header->n), header->counts,
                     record.subspan(monitor::archive_offset::kData, dataBytes));
}

void DispatchRecord(int type, int size, int32_t option) {
  std::span<uint8_t> buffer(Extraction.RecordBuffer);
  if (type == kSummary) {
    WriteRunSummary(buffer.first(static_cast<size_t>(size)), Extraction.OutputFolder,
                    Upload.CurrentRunNumber);
  } else if (type == kSenderUnitId) {
    Repack.ExtractSenderUnit = buffer[runfile_offset::kSenderUnitId];
  } else if (type == kUnknownType) {
    kvlink::ShowWarning(Format("Unknown Type:  %d %02x", type, type), "Record Not Saved");
  }
  const Output output = OutputOf(type, option);
  platform::OutputFile* out =
      output.slot < 0 ? nullptr
                      : OpenExtractFile(output.slot, output.option, kSlotNames[output.slot],
                                        Upload.CurrentRunNumber);
  if (type == kArchiveHxMux) TakeArchiveRecord(size, option);
  if (out) {
    if (IsMuxRecordType(type)) {
      PackMuxRecord(type, size, buffer, *out);
    } else if (type != kArchiveHeader) {
      out->Write(buffer.first(static_cast<size_t>(size)));
    }
    CheckWritten(output.slot);
  }
  // Meter records are re-packed under either option, whether or not their raw file is.
  if (Archive().IsOpen() && (IsMeterType(type) || type == kArchiveHeader)) {
    PackMeterRecords(type, size, buffer, Archive());
    CheckWritten(kSlotArchive);
  }
}

// The debug log, created on its first line while debug logging is on; false while it is
// off or when the log cannot be created.
bool ExtractLogReady() {
  if (monitor::StatsWindow.DebugLogOn == 0) return false;
  if (Extraction.ExtractLogOpen) return true;
  if (!Extraction.ExtractLogFile.Open(OutputPath(Extraction.OutputFolder, "log.dat"),
                                      platform::WriteMode::Truncate))
    return false;
  Extraction.ExtractLogLastTime = 0;
  Extraction.ExtractLogOpen = 1;
  return true;
}

void CloseOutputs() {
  for (int slot = 0; slot < kExtractSlots; ++slot) {
    ExtractOutput& out = Extraction.ExtractOutputFiles[static_cast<size_t>(slot)];
    if (!out.file.IsOpen()) continue;
    out.file.Close();
    CheckWritten(slot);
  }
  if (Extraction.ExtractLogOpen) {
    Extraction.ExtractLogFile.Close();
    Extraction.ExtractLogOpen = 0;
  }
}

}  // namespace

std::optional<int16_t> RunNumberFromPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() < 2) return std::nullopt;
  const size_t dot = name.rfind('.');
  size_t at = dot != std::string::npos && dot >= 1 ? dot + 1 : 1;
  while (at < name.size() && (name[at] == ' ' || (name[at] >= '\t' && name[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < name.size() && (name[at] == '+' || name[at] == '-')) negative = name[at++] == '-';
  if (at >= name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
  uint32_t value = 0;  // modulo 2^32: only its low 16 bits are kept
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at)
    value = value * 10 + static_cast<uint32_t>(name[at] - '0');
  if (negative) value = 0u - value;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

platform::OutputFile* OpenExtractFile(int slot, int32_t option, const char* nameFormat,
                                      int32_t runNumber) {
  ExtractOutput& out = Extraction.ExtractOutputFiles[static_cast<size_t>(slot)];
  if (out.file.IsOpen()) return &out.file;
  if (option != kExtractArchivePlusRaw) return nullptr;
  const std::string name = Format(nameFormat, runNumber);
  std::string error;
  platform::OpenRefusal why;
  if (out.file.Open(OutputPath(Extraction.OutputFolder, name), platform::WriteMode::Truncate,
                    &error, &why))
    return &out.file;
  if (!out.warned) {
    out.warned = true;
    // A FIFO, a device or a folder of that name is refused without waiting; what it is
    // is said.
    kvlink::ShowWarning(
        kFileError, "Unable to create " + name +
                        (why == platform::OpenRefusal::NotRegular ? ": " + error : std::string()));
  }
  return nullptr;
}

void SplitArchiveRecord(int32_t runNumber, int16_t dataLength, const std::array<int16_t, 9>& counts,
                        std::span<const uint8_t> data) {
  if (!monitor::CountsAddUp(counts, dataLength) || static_cast<size_t>(dataLength) > data.size())
    return;
  size_t offset = 0;
  for (int c = 0; c < 9; ++c) {
    const auto count = static_cast<size_t>(counts[static_cast<size_t>(c)]);
    if (count == 0) continue;
    const int slot = c == 8 ? int{kSlotAnalog} : kSlotPort1 + c;
    if (platform::OutputFile* out =
            OpenExtractFile(slot, kExtractArchivePlusRaw, kSlotNames[slot], runNumber)) {
      out->Write(data.subspan(offset, count));
      CheckWritten(slot);
    }
    offset += count;
  }
}

void WriteExtractLog(int32_t code, int32_t size, int32_t time) {
  if (!ExtractLogReady()) return;
  platform::OutputFile& log = Extraction.ExtractLogFile;
  const std::string line = Format("Type %d Size %d ms %ld Offset %lld\n", code, size, long{time},
                                  static_cast<long long>(log.Length()));
  log.Write(line);
  if (code == kLogArchiveRecord && time > 0) {
    // In 64 bits: ten times a 32-bit time does not fit 32.
    const std::string gap =
        Format("%cTime = %lld %lld\r\n", '\t', static_cast<long long>(time) * 10,
               (static_cast<long long>(time) - Extraction.ExtractLogLastTime) * 10);
    log.Write(gap);
    Extraction.ExtractLogLastTime = time;
  }
  if (code == kLogEndOfRun) {
    log.Close();
    Extraction.ExtractLogOpen = 0;
  }
}

void ExtractRunFile(const std::string& path, int32_t option, const std::string& folder) {
  Repack.ExtractSenderUnit = 2;
  const auto runNumber = RunNumberFromPath(path);
  if (!runNumber) {
    kvlink::ShowWarning(Format("Unusable File Name '%s", path.c_str()),
                        "Extraction Requires name.xxx, where xxx=000-999");
    return;
  }
  Upload.CurrentRunNumber = *runNumber;
  std::string error;
  platform::OpenRefusal why;
  const int fd = platform::OpenRegularFile(path, &error, &why);
  if (fd < 0) {
    // A FIFO or a device would never end: it is refused, and said so.
    if (why == platform::OpenRefusal::NotRegular)
      kvlink::ShowWarning("Run File Not Extracted", error);
    return;
  }
  std::unique_ptr<std::FILE, FileCloser> input(::fdopen(fd, "rb"));
  if (!input) {
    ::close(fd);
    return;
  }

  Extraction.OutputFolder = folder;
  for (ExtractOutput& out : Extraction.ExtractOutputFiles) out = {};
  Repack.ExtractTimeBase = -1;
  {
    // A log that cannot be created is only not kept; one that is no regular file is said.
    platform::OutputFile emptyLog;
    std::string error;
    platform::OpenRefusal why;
    if (!emptyLog.Open(OutputPath(folder, "log.dat"), platform::WriteMode::Truncate, &error,
                       &why) &&
        why == platform::OpenRefusal::NotRegular)
      kvlink::ShowWarning(kFileError, "Unable to create log.dat: " + error);
    emptyLog.Close();
  }

  RunFileReader reader(input.get());
  SkippedBytes skipped;
  while (reader.Fill(kRunFileHeaderLength) == kRunFileHeaderLength) {
    const auto header = DecodeRunFileRecordHeader(std::span(reader.Here(), kRunFileHeaderLength));
    if (!IsValidRunFileRecordHeader(*header)) {
      if (reader.Offset() == 0) {
        kvlink::ShowWarning("Run File Error", "Unable to Process the Run");
        break;
      }
      skipped.From(reader.Offset());
      reader.Skip(1);
      continue;
    }
    skipped.To(reader.Offset());
    const int64_t recordAt = reader.Offset();
    reader.Skip(kRunFileHeaderLength);
    const auto size = static_cast<size_t>(header->size);
    const size_t got = reader.Fill(size);
    std::memcpy(Extraction.RecordBuffer.data(), reader.Here(), got);
    reader.Skip(got);
    if (got < size) {
      // Cut short by the end of the file: not taken, and the output is not the whole run.
      kvlink::ShowWarning("Run File Error",
                          Format("The run file %s ends inside a record at byte %lld: only the "
                                 "records before it were extracted.",
                                 path.c_str(), static_cast<long long>(recordAt)));
      break;
    }
    DispatchRecord(header->type, header->size, option);
  }
  // A stretch that reaches the end of the file takes its last bytes, too few for a header.
  skipped.To(reader.Offset() + static_cast<int64_t>(reader.Fill(kRunFileHeaderLength)));
  if (skipped.Count() > 0 && ExtractLogReady())
    Extraction.ExtractLogFile.Write(Format("Skipped %lld Bytes, the First at Byte %lld\n",
                                           static_cast<long long>(skipped.Count()),
                                           static_cast<long long>(skipped.First())));

  if (Archive().IsOpen()) {
    PackMuxRecord(kEndOfRunFile, 0, Extraction.RecordBuffer, Archive());
    PackMeterRecords(kEndOfRunFile, 0, Extraction.RecordBuffer, Archive());
    CheckWritten(kSlotArchive);
    WriteExtractLog(kLogEndOfRun, 0, 0);
  }
  CloseOutputs();
  // Said once the output is closed: what was extracted is all on the disk.
  if (skipped.Count() > 0) kvlink::ShowWarning("Run File Error", SkippedBytesText(path, skipped));
}

void ResetExtraction() {
  CloseOutputs();
  Extraction = {};
}

std::string OutputPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

}  // namespace datafiles
