#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// Temporary files that hold a document's content (the decrypted copy an export hands to the
// converter, a converted document, scanned pages) live in folders only this user can enter:
// made with mode 0700, owned by the user and no link, checked after they are made, since a
// shared temporary folder holds whatever another account put there first. The files in them
// are made exclusively with mode 0600, never through a link.
namespace ZuPrivateTemp {

// Whether p_path is a folder (not a link to one) owned by this user that nobody else may
// enter or change.
bool isPrivateFolder(const QString& p_path);
// Makes p_path such a folder: made with mode 0700 when it is missing (its parents as the
// usual folders), closed to others when it is this user's own; false when it belongs to
// someone else, is a link or no folder.
bool makePrivateFolder(const QString& p_path);
// Creates the file p_path, which must not exist (not even as a dangling link), with mode 0600.
bool createExclusiveFile(const QString& p_path);

}  // namespace ZuPrivateTemp

// A new folder of this user's own with a random name, in p_parent when that is a private
// folder and in the system's temporary folder otherwise; removed with its content when the
// object goes.
class ZuPrivateTempFolder {
 public:
  explicit ZuPrivateTempFolder(const QString& p_parent = QString());
  ~ZuPrivateTempFolder();
  ZuPrivateTempFolder(const ZuPrivateTempFolder&) = delete;
  ZuPrivateTempFolder& operator=(const ZuPrivateTempFolder&) = delete;

  // The folder was made and checked.
  bool isValid() const { return m_valid; }
  QString path() const;
  QString filePath(const QString& p_name) const;

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  bool m_valid = false;
};
