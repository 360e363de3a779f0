#include "core/FindFile.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Attributes.h"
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

TFindFile::TFindFile(TComponent* owner) : TComponent(owner) {
  // A current folder that cannot be read (removed) names no folder: Path stays empty.
  const std::string current = GetCurrentDir();
  if (!current.empty()) SetPath(IncludeTrailingPathDelimiter(current));
  fileMask_ = "*.*";
  fileAttr_ = {ffaAnyFile};
}

void TFindFile::SetPath(std::string_view value) {
  if (value == path_ || value.empty()) return;
  const std::string folder(value);
  if (!DirectoryExists(folder)) return;
  path_ = IncludeTrailingPathDelimiter(folder);
}

const TStringList& TFindFile::CollectFiles() {
  files_.clear();
  CollectFolder(path_);
  return files_;
}

void TFindFile::CollectFolder(const std::string& folder) {
  std::vector<TFileIdentity> ancestors;
  TFileIdentity identity;
  if (GetFileIdentity(folder, identity)) ancestors.push_back(identity);
  // Pseudo-file-system devices are looked up once per run.
  TPseudoDevices devices;
  CollectTree(folder, ancestors, devices);
}

void TFindFile::CollectTree(const std::string& folder, std::vector<TFileIdentity>& ancestors,
                            TPseudoDevices& devices) {
  {
    TSearchRec rec;
    for (int found = FindFirst(folder + fileMask_, AttributeWord(fileAttr_), rec, devices);
         found == 0; found = FindNext(rec)) {
      files_.push_back(folder + rec.Name);
    }
  }
  if (!inSubFolders_) return;

  // The subfolders are taken in the order the search meets them, and the search is closed
  // before the first is entered: a deep tree holds no descriptor per level.
  std::vector<std::pair<std::string, TFileIdentity>> subfolders;
  {
    TSearchRec rec;
    for (int found = FindFirst(folder + "*.*", faDirectory, rec, devices); found == 0;
         found = FindNext(rec)) {
      if ((rec.Attr & faDirectory) == 0 || rec.Name == "." || rec.Name == "..") continue;
      subfolders.emplace_back(rec.Name, rec.Identity);
    }
  }
  for (const auto& [name, identity] : subfolders) {
    // A folder already on the way down is a loop of links: not entered again.
    if (std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end()) continue;
    ancestors.push_back(identity);
    CollectTree(folder + name + "/", ancestors, devices);
    ancestors.pop_back();
  }
}
