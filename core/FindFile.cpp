#include "core/FindFile.h"

#include <new>
#include <set>

#include "platform/runtime/Attributes.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Paths.h"

int AttributeWord(TFileAttr attr) {
  if (attr.Contains(ffaAnyFile)) return faAnyFile;
  int word = 0;
  for (TFileAttrKind kind :
       {ffaReadOnly, ffaHidden, ffaSysFile, ffaVolumeID, ffaDirectory, ffaArchive}) {
    if (attr.Contains(kind)) word |= 1 << kind;
  }
  return word;
}

TFindFile::TFindFile(TComponent* owner) try : TComponent(owner) {
  // A current folder that cannot be read (removed) names no folder: Path stays empty.
  const std::string current = GetCurrentDir();
  if (!current.empty()) SetPath(IncludeTrailingPathDelimiter(current));
  fileMask_ = "*.*";
  fileAttr_ = {ffaAnyFile};
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

void TFindFile::SetPath(std::string_view value) try {
  if (value == path_ || value.empty()) return;
  const std::string folder(value);
  if (!DirectoryExists(folder)) return;
  path_ = IncludeTrailingPathDelimiter(folder);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

void TFindFile::SetFileMask(std::string_view value) try {
  fileMask_ = value;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

const TStringList& TFindFile::CollectFiles() {
  files_.clear();
  CollectFolder(path_);
  return files_;
}

namespace {

// How many levels at the bottom of the way keep their subfolder search open, so that their
// subfolders are opened relative to it: a deep tree costs the same per level as a shallow one,
// and the walk holds no more than these few descriptors at any depth.
constexpr std::size_t OpenLevels = 8;

}  // namespace

void TFindFile::CollectFolder(const std::string& folder) try {
  // Pseudo-file-system devices are looked up once per run.
  TPseudoDevices devices;
  // One path text for the whole walk, cut back to each level's folder on the way up.
  std::string path = folder;
  CollectEntries(path, path, nullptr, devices);
  if (!inSubFolders_) return;

  // The walk keeps its own stack, so its depth is bounded by memory alone: one level per
  // folder on the way down, each with its subfolders still to be entered. The folders on the
  // way are remembered by identity, so that a loop of links ends.
  std::vector<TLevel> way;
  std::set<TFileIdentity> onTheWay;
  way.emplace_back();
  way.back().pathLength = path.size();
  if (GetFileIdentity(path, way.back().identity)) onTheWay.insert(way.back().identity);
  ReadSubfolders(path, nullptr, way.back(), devices);
  while (!way.empty()) {
    TLevel& level = way.back();
    if (level.next == level.subfolders.size()) {
      onTheWay.erase(level.identity);
      way.pop_back();
      continue;
    }
    const TSubfolder& subfolder = level.subfolders[level.next++];
    if (!onTheWay.insert(subfolder.identity).second) continue;
    path.resize(level.pathLength);
    path += subfolder.name;
    path += PathDelim;
    // Opened from the parent's search where it is still open, else by its whole path.
    const TSearchRec* parent = level.search.Handle ? &level.search : nullptr;
    const std::string local = parent != nullptr ? subfolder.name + PathDelim : path;
    CollectEntries(path, local, parent, devices);
    TLevel entered;
    entered.pathLength = path.size();
    entered.identity = subfolder.identity;
    ReadSubfolders(local, parent, entered, devices);
    way.push_back(std::move(entered));
    if (way.size() > OpenLevels) FindClose(way[way.size() - 1 - OpenLevels].search);
  }
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

void TFindFile::CollectEntries(const std::string& folder, const std::string& local,
                               const TSearchRec* from, TPseudoDevices& devices) {
  TSearchRec rec;
  for (int found = FindFirst(local + fileMask_, AttributeWord(fileAttr_), rec, devices, from);
       found == 0; found = FindNext(rec)) {
    files_.push_back(folder + rec.Name);
  }
}

void TFindFile::ReadSubfolders(const std::string& local, const TSearchRec* from, TLevel& level,
                               TPseudoDevices& devices) {
  // All are read before the first is entered; the search stays open for opening them.
  TSearchRec& rec = level.search;
  for (int found = FindFirst(local + "*.*", faDirectory, rec, devices, from); found == 0;
       found = FindNext(rec)) {
    if ((rec.Attr & faDirectory) == 0 || rec.Name == "." || rec.Name == "..") continue;
    level.subfolders.push_back({rec.Name, rec.Identity});
  }
}
