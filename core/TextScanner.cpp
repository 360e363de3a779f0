/*
 * Opens a named file, presents its handle to ScanBlocks as a block reader and passes on the offset
 * found.
 */
#include "core/TextScanner.h"

#include "core/BlockScan.h"
#include "platform/runtime/FileHandle.h"

namespace {

// The file as the scanner's source.
class TFileReader : public TBlockReader {
 public:
  explicit TFileReader(TFileHandle& file) : file_(file) {}
  std::int64_t Length() override { return file_.Length(); }
  std::size_t ReadAt(char* buffer, std::size_t count, std::int64_t position) override {
    return file_.ReadAt(buffer, count, position);
  }

 private:
  // Borrowed, so the handle must outlive the reader; FindTextInFile declares it first for that
  // order.
  TFileHandle& file_;
};

}  // namespace

std::int64_t FindTextInFile(const std::string& fileName, std::string_view text,
                            bool caseSensitive) {
  // Decided before the file is opened, so an empty text gives -1 even for a missing file.
  if (text.empty() || fileName.empty()) return -1;
  TFileHandle file(fileName);
  TFileReader reader(file);
  const std::int64_t result =
      ScanBlocks(reader, text, caseSensitive, static_cast<std::size_t>(ScanBlockSize));
  file.Close();
  return result;
}
