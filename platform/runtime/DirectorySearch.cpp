#include "platform/runtime/DirectorySearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/runtime/Attributes.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MaskMatch.h"
#include "platform/runtime/PathWalk.h"

namespace {

// Kinds that keep an entry out unless the caller asks for them. Read-only and archive are not
// among them, so neither bit ever rejects an entry.
constexpr int ExclusionBits = faHidden | faSysFile | faVolumeID | faDirectory;

TFileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int AttributesFromStat(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return faDirectory;
  if (S_ISREG(st.st_mode)) return faArchive;
  return faSysFile;
}

// What the entry's type tells without a stat; nothing for a link or an unknown type.
int AttributesFromType(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return faDirectory;
    case DT_REG:
      return faArchive;
    case DT_LNK:
    case DT_UNKNOWN:
      return 0;
    default:
      return faSysFile;
  }
}

// Derives the entry's bits and decides it. Where the stat fails (a folder that may be listed
// but not searched), an entry whose type is known keeps the bits that its type gives, without
// the read-only bit; a link, whose target cannot be reached, or an entry of unknown type is
// dropped.
bool Admit(TSearchRec& rec, const dirent& entry) {
  const int exclude = ~rec.IncludeAttr & ExclusionBits;
  const bool hidden = entry.d_name[0] == '.';
  if (hidden && (exclude & faHidden)) return false;
  const int hiddenBit = hidden ? faHidden : 0;
  const unsigned char type = entry.d_type;
  const bool typeKnown = type != DT_LNK && type != DT_UNKNOWN;
  int attr = hiddenBit | AttributesFromType(type);
  if (typeKnown && (attr & exclude) != 0) return false;

  const bool needStat = !typeKnown || type == DT_DIR || (rec.IncludeAttr & faReadOnly);
  if (needStat) {
    const int dirFd = dirfd(rec.Handle.get());
    struct stat st {};
    rec.Identity = {};
    TPseudoDevices& devices = rec.Devices != nullptr ? *rec.Devices : rec.OwnDevices;
    if (fstatat(dirFd, entry.d_name, &st, 0) == 0) {
      attr = hiddenBit | AttributesFromStat(st);
      if ((rec.IncludeAttr & faReadOnly) && (st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
      if (attr & faDirectory) {
        rec.Identity = IdentityOf(st);
        if (devices.Contains(rec.Identity.Device)) attr |= faSysFile;
      }
    } else if (!typeKnown) {
      return false;
    } else if (attr & faDirectory) {
      // Its own file system is unknown: the searched folder's stands in.
      struct stat folder {};
      if (fstat(dirFd, &folder) == 0 && devices.Contains(folder.st_dev)) attr |= faSysFile;
    }
    if ((attr & exclude) != 0) return false;
  }
  rec.Name = entry.d_name;
  rec.Attr = attr;
  return true;
}

// FindFirst; devices, where given, is the walk's record that its searches share, and a
// relative pattern is taken from the folder of the open search from, where given.
int OpenSearch(std::string_view pattern, int attr, TSearchRec& rec, TPseudoDevices* devices,
               const TSearchRec* from) try {
  const int base = from != nullptr && from->Handle ? dirfd(from->Handle.get()) : AT_FDCWD;
  FindClose(rec);
  rec.Devices = devices;
  const auto slash = pattern.rfind('/');
  const std::string folder = slash == std::string_view::npos
                                 ? std::string(".")
                                 : std::string(pattern.substr(0, slash + 1));
  rec.Mask = slash == std::string_view::npos ? std::string(pattern)
                                             : std::string(pattern.substr(slash + 1));
  rec.IncludeAttr = attr;
  const int fd = OpenPathAt(base, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  rec.Handle.reset(fdopendir(fd));
  if (!rec.Handle) {
    const int error = errno;
    close(fd);
    return error;
  }
  const int result = FindNext(rec);
  if (result != 0) FindClose(rec);
  return result;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

}  // namespace

bool GetFileIdentity(const std::string& path, TFileIdentity& identity) try {
  struct stat st {};
  if (StatPath(path, st) != 0) return false;
  identity = IdentityOf(st);
  return true;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

int FindFirst(std::string_view pattern, int attr, TSearchRec& rec) {
  return OpenSearch(pattern, attr, rec, nullptr, nullptr);
}

int FindFirst(std::string_view pattern, int attr, TSearchRec& rec, TPseudoDevices& devices,
              const TSearchRec* from) {
  return OpenSearch(pattern, attr, rec, &devices, from);
}

int FindNext(TSearchRec& rec) try {
  if (!rec.Handle) return EBADF;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(rec.Handle.get());
    if (entry == nullptr) return errno != 0 ? errno : ENOENT;
    if (MatchesMask(entry->d_name, rec.Mask) && Admit(rec, *entry)) return 0;
  }
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

void FindClose(TSearchRec& rec) {
  rec.Handle.reset();
}
