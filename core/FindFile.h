#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/DirectorySearch.h"

enum TFileAttrKind {
  ffaReadOnly,
  ffaHidden,
  ffaSysFile,
  ffaVolumeID,
  ffaDirectory,
  ffaArchive,
  ffaAnyFile,
};

// A set of attribute kinds.
class TFileAttr {
 public:
  TFileAttr() = default;
  TFileAttr(std::initializer_list<TFileAttrKind> kinds) {
    for (TFileAttrKind kind : kinds) bits_ |= 1u << kind;
  }
  [[nodiscard]] bool Contains(TFileAttrKind kind) const { return (bits_ >> kind) & 1u; }
  bool operator==(const TFileAttr&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

// The union of the attribute bits of the set's kinds; a set with ffaAnyFile gives 63.
[[nodiscard]] int AttributeWord(TFileAttr attr);

using TStringList = std::vector<std::string>;

// Lists the entries of a folder, and optionally of every subfolder below it, whose names
// match FileMask and whose attributes pass FileAttr.
class TFindFile : public TComponent {
 public:
  explicit TFindFile(TComponent* owner);

  [[nodiscard]] TFileAttr FileAttr() const { return fileAttr_; }
  void SetFileAttr(TFileAttr value) { fileAttr_ = value; }
  [[nodiscard]] bool InSubFolders() const { return inSubFolders_; }
  void SetInSubFolders(bool value) { inSubFolders_ = value; }
  [[nodiscard]] const std::string& Path() const { return path_; }
  // Ignores a text equal to the stored one, an empty text and a text naming no folder.
  void SetPath(std::string_view value);
  [[nodiscard]] const std::string& FileMask() const { return fileMask_; }
  void SetFileMask(std::string_view value);

  // Empties the result list, collects Path and returns the list, which stays the collector's.
  const TStringList& CollectFiles();
  // Collects folder, a text ending with "/", into the result list.
  void CollectFolder(const std::string& folder);

 private:
  struct TSubfolder {
    std::string name;
    TFileIdentity identity;
  };
  // One folder on the walk's way down.
  struct TLevel {
    std::size_t pathLength = 0;  // of the path text up to and with this folder
    TFileIdentity identity;
    std::vector<TSubfolder> subfolders;
    std::size_t next = 0;  // the next subfolder to enter
    TSearchRec search;     // the subfolder search, open while the level is near the bottom
  };

  // Appends the entries of folder, opened as local (from the folder of from, where given),
  // that match FileMask and pass FileAttr.
  void CollectEntries(const std::string& folder, const std::string& local, const TSearchRec* from,
                      TPseudoDevices& devices);
  // Reads the level's subfolders that the walk may enter, in the order the search meets them;
  // the search stays open.
  static void ReadSubfolders(const std::string& local, const TSearchRec* from, TLevel& level,
                             TPseudoDevices& devices);

  TStringList files_;
  bool inSubFolders_ = false;
  TFileAttr fileAttr_;
  std::string path_;
  std::string fileMask_;
};
