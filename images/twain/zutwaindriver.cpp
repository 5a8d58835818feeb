/*
 * Implements the scanner driver operations over SANE and hands its objects out as untyped handles.
 * A source is picked by name from a fresh device list, copied, opened, and then given to the scan
 * options dialog, whose pages become bitmaps in an acquisition list. The started flag and the set
 * of selected sources are shared by these functions: listing and selecting need a start, while
 * opening, closing and acquiring accept only handles found in the set. Stopping closes and frees
 * whatever is still in that set. Nothing here locks this state, so the calls have to stay on one
 * thread.
 */
#include "images/twain/zutwaindriver.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <sane/sane.h>

#include "images/twain/zuscanoptionsdialog.h"

namespace {

// Tells the two list types apart when a handle comes back as a plain pointer.
enum class Kind { SourceList, AcquisitionList };

// The common start of both lists. A handle is read through this type before its real type is
// known, so it must remain the first base of each list. It has no virtual destructor, so a list
// must be deleted through its concrete type.
struct ListBase {
  explicit ListBase(Kind p_kind) : kind(p_kind) {}
  Kind kind;
};

// A scanner as listed or selected. The device stays null until twainDriverOpenSource succeeds, and
// sources inside a list are never opened.
struct Source {
  QByteArray deviceName;
  QString name;
  SANE_Handle device = nullptr;
};

// Owns its sources: their handles end with the list, which is why a selection makes its own copy.
struct SourceList : ListBase {
  SourceList() : ListBase(Kind::SourceList) {}
  ~SourceList() { qDeleteAll(sources); }
  QVector<Source*> sources;
};

struct Bitmap {
  QByteArray bytes;
};

// Holds one vector of bitmaps per successful acquire. It has no destructor that frees them;
// twainDriverFreeAcquisitionList decides that.
struct AcquisitionList : ListBase {
  AcquisitionList() : ListBase(Kind::AcquisitionList) {}
  QVector<QVector<Bitmap*>> acquisitions;
};

bool g_started = false;
// The sources made by select-by-name; closed and freed at stop.
QSet<Source*> g_selected;

// Builds the name that is shown and later searched for. Vendor "V", model "M" and device "d:0"
// give "V M (d:0)", so two scanners of the same model stay distinct. Without vendor and model the
// device name stands alone.
QString sourceName(const SANE_Device* p_device) {
  const QString vendor = QString::fromUtf8(p_device->vendor ? p_device->vendor : "");
  const QString model = QString::fromUtf8(p_device->model ? p_device->model : "");
  const QString device = QString::fromUtf8(p_device->name ? p_device->name : "");
  QString name = (vendor + ' ' + model).trimmed();
  return name.isEmpty() ? device : QStringLiteral("%1 (%2)").arg(name, device);
}

}  // namespace

int twainDriverAvailable() {
  // The SANE library is loaded at the start (a start fails without it); whether a scanner is
  // there is the device list's business.
  return 1;
}

ZuTwainHandle twainDriverStart() {
  // A repeated start returns the same handle without another sane_init, so the single sane_exit in
  // twainDriverStop matches it. The address serves only as a non-null token.
  if (g_started)
    return &g_started;
  SANE_Int version = 0;
  if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
    return nullptr;
  g_started = true;
  return &g_started;
}

int twainDriverSetStartFlag(int p_flag) {
  Q_UNUSED(p_flag);
  return 1;
}

int twainDriverIsStarted() {
  return g_started ? 1 : 0;
}

void twainDriverStop() {
  if (!g_started)
    return;
  // Open devices must be closed before sane_exit ends the library. All handles from
  // twainDriverSelectSourceByName are invalid afterwards.
  for (Source* source : qAsConst(g_selected)) {
    if (source->device)
      sane_close(source->device);
    delete source;
  }
  g_selected.clear();
  sane_exit();
  g_started = false;
}

int twainDriverListSources(ZuTwainHandle* p_list) {
  if (!p_list || !g_started)
    return 0;
  const SANE_Device** devices = nullptr;
  // SANE_FALSE asks for network scanners as well as local ones. Finding none is still a success
  // and gives an empty list.
  if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
    return 0;
  auto* list = new SourceList();
  for (int i = 0; devices[i]; ++i) {
    auto* source = new Source();
    // The texts are copied because SANE keeps its device array only until the next query or
    // sane_exit.
    source->deviceName = devices[i]->name ? QByteArray(devices[i]->name) : QByteArray();
    source->name = sourceName(devices[i]);
    list->sources << source;
  }
  *p_list = list;
  return 1;
}

int twainDriverListCount(ZuTwainHandle p_list) {
  if (!p_list)
    return 0;
  auto* base = static_cast<ListBase*>(p_list);
  // The tag must be read before the cast, as the two lists hold different vectors.
  if (base->kind == Kind::SourceList)
    return static_cast<SourceList*>(base)->sources.size();
  return static_cast<AcquisitionList*>(base)->acquisitions.size();
}

void twainDriverListSourceAt(ZuTwainHandle p_list, int p_index, ZuTwainHandle* p_source) {
  if (!p_source)
    return;
  *p_source = nullptr;
  auto* base = static_cast<ListBase*>(p_list);
  if (!base || base->kind != Kind::SourceList)
    return;
  auto* list = static_cast<SourceList*>(base);
  if (p_index >= 0 && p_index < list->sources.size())
    *p_source = list->sources[p_index];
}

void twainDriverListFree(ZuTwainHandle p_list) {
  auto* base = static_cast<ListBase*>(p_list);
  // Frees source lists only; an acquisition list passed here is left as it is.
  if (base && base->kind == Kind::SourceList)
    delete static_cast<SourceList*>(base);
}

int twainDriverSourceName(ZuTwainHandle p_source, char16_t* p_buffer, int p_maximum) {
  auto* source = static_cast<Source*>(p_source);
  if (!source || !p_buffer || p_maximum < 0 || source->name.isEmpty())
    return -1;
  // Longer names are cut. The terminator is written after the copied characters, so the buffer
  // needs room for p_maximum + 1 units: a maximum of 4 writes up to index 4 and returns 4.
  const int length = qMin(source->name.size(), p_maximum);
  for (int i = 0; i < length; ++i)
    p_buffer[i] = char16_t(source->name.at(i).unicode());
  p_buffer[length] = 0;
  return length;
}

ZuTwainHandle twainDriverSelectSourceByName(const char16_t* p_name) {
  if (!p_name || !g_started)
    return nullptr;
  const QString name = QString::fromUtf16(p_name);
  // Queries the devices again, so a scanner that has gone since the last listing is not found.
  ZuTwainHandle listHandle = nullptr;
  if (!twainDriverListSources(&listHandle))
    return nullptr;
  auto* list = static_cast<SourceList*>(listHandle);
  Source* found = nullptr;
  for (Source* source : qAsConst(list->sources)) {
    if (source->name == name) {
      // The copy outlives the list deleted below and belongs to g_selected until it is closed or
      // the driver stops.
      found = new Source(*source);
      break;
    }
  }
  delete list;
  if (found)
    g_selected.insert(found);
  return found;
}

int twainDriverOpenSource(ZuTwainHandle p_source) {
  auto* source = static_cast<Source*>(p_source);
  // The lookup compares pointer values without reading the object, so a handle that came from a
  // list is refused here.
  if (!source || !g_selected.contains(source))
    return 0;
  // Opening an open source succeeds without a second sane_open, so one sane_close is enough.
  if (source->device)
    return 1;
  SANE_Handle device = nullptr;
  if (sane_open(source->deviceName.constData(), &device) != SANE_STATUS_GOOD || !device)
    return 0;
  source->device = device;
  return 1;
}

void twainDriverCloseSource(ZuTwainHandle p_source) {
  auto* source = static_cast<Source*>(p_source);
  if (!source || !g_selected.contains(source))
    return;
  if (source->device)
    sane_close(source->device);
  // Taken out of the set before the delete, so that twainDriverStop does not free it again. The
  // caller's handle is invalid from here on.
  g_selected.remove(source);
  delete source;
}

ZuTwainHandle twainDriverNewAcquisitionList() {
  return new AcquisitionList();
}

int twainDriverAcquire(ZuTwainHandle p_source,
                       int p_pixelType,
                       int p_maxPages,
                       int p_showDialog,
                       int p_closeAfter,
                       ZuTwainHandle p_acquisitionList,
                       int* p_status) {
  // These settings have no effect here; the user or the unattended options decide mode and number
  // of pages in the dialog.
  Q_UNUSED(p_pixelType);
  Q_UNUSED(p_maxPages);
  Q_UNUSED(p_showDialog);
  Q_UNUSED(p_closeAfter);
  // Set first, so that every early return below already reports a failure.
  if (p_status)
    *p_status = kTwainAcquireFailed;
  auto* source = static_cast<Source*>(p_source);
  auto* base = static_cast<ListBase*>(p_acquisitionList);
  if (!source || !g_selected.contains(source) || !source->device || !base ||
      base->kind != Kind::AcquisitionList)
    return 0;
  ZuScanOptionsDialog dialog(source->device, QApplication::activeWindow());
  // The result is 1 here as well, so a caller must look at the status to know whether images came.
  // run() also returns false when no page was scanned.
  if (!dialog.run()) {
    if (p_status)
      *p_status = kTwainAcquireCancelled;
    return 1;
  }
  // The pages of one dialog form one acquisition, appended after those of earlier calls, in scan
  // order.
  QVector<Bitmap*> images;
  for (const QByteArray& page : dialog.pages())
    images << new Bitmap{page};
  static_cast<AcquisitionList*>(base)->acquisitions << images;
  if (p_status)
    *p_status = kTwainAcquireDone;
  return 1;
}

int twainDriverImageCount(ZuTwainHandle p_acquisitionList, int p_acquisition) {
  auto* base = static_cast<ListBase*>(p_acquisitionList);
  if (!base || base->kind != Kind::AcquisitionList)
    return 0;
  auto* list = static_cast<AcquisitionList*>(base);
  if (p_acquisition < 0 || p_acquisition >= list->acquisitions.size())
    return 0;
  return list->acquisitions[p_acquisition].size();
}

ZuTwainHandle twainDriverImageAt(ZuTwainHandle p_acquisitionList, int p_acquisition, int p_image) {
  // twainDriverImageCount gives 0 for a null handle, a wrong list type or a bad acquisition index,
  // so this one test covers them all and the cast below is reached only for a valid position.
  if (p_image < 0 || p_image >= twainDriverImageCount(p_acquisitionList, p_acquisition))
    return nullptr;
  return static_cast<AcquisitionList*>(p_acquisitionList)->acquisitions[p_acquisition][p_image];
}

void twainDriverFreeAcquisitionList(ZuTwainHandle p_acquisitionList, int p_freeImages) {
  auto* base = static_cast<ListBase*>(p_acquisitionList);
  if (!base || base->kind != Kind::AcquisitionList)
    return;
  auto* list = static_cast<AcquisitionList*>(base);
  // Without p_freeImages only the list goes, and bitmap handles already taken from it remain
  // usable.
  if (p_freeImages) {
    for (const QVector<Bitmap*>& images : qAsConst(list->acquisitions))
      qDeleteAll(images);
  }
  delete list;
}

// The returned pointer refers to the bitmap's own bytes and lasts only as long as the bitmap. The
// size is set to 0 for a null handle.
const uint8_t* twainDriverBitmapData(ZuTwainHandle p_bitmap, int* p_size) {
  auto* bitmap = static_cast<Bitmap*>(p_bitmap);
  if (p_size)
    *p_size = bitmap ? bitmap->bytes.size() : 0;
  return bitmap ? reinterpret_cast<const uint8_t*>(bitmap->bytes.constData()) : nullptr;
}
