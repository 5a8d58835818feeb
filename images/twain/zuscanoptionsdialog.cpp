/*
 * Turns the options of an open SANE device into combo boxes, scans pages with the chosen settings
 * and keeps each page as a packed bitmap. A press of Scan writes the boxes back to the device,
 * then reads a page, converts it and appends it to the page list, and repeats this for a document
 * feeder. The last error text and the page list are the shared state from which the label and the
 * Done button are refreshed. An unattended run drives the same slots from an environment variable
 * instead of the user. The device handle comes from the caller, who must keep it open while the
 * dialog lives; nothing here closes it.
 */
#include "images/twain/zuscanoptionsdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The largest page a scan may deliver, as for image files: no side above 32768 pixels and
// no more than 2^27 pixels.
constexpr qint64 kMaxSide = 32768;
// A page 32768 pixels wide may thus have at most 4096 lines. At 24 bits per pixel the largest page
// needs about 403 million bytes, which still fits the int sizes used for the bitmap.
constexpr qint64 kMaxPixels = qint64(1) << 27;

// A page size offered to the user. A width or height of 0 makes applyOptions use the largest value
// the device allows for that side.
struct PageSize {
  const char* name;
  double width;  // mm; 0: the whole scan area
  double height;
};
// The order matters: the index in the page size box is used directly as the index into this table,
// so entries must be added to the box in this order and without gaps. The first entry is what the
// box shows at the start.
const PageSize kPageSizes[] = {{QT_TRANSLATE_NOOP("ZuScanOptionsDialog", "Whole scan area"), 0, 0},
                               {"A4", 210, 297},
                               {"A5", 148, 210},
                               {"Letter", 215.9, 279.4},
                               {"Legal", 215.9, 355.6}};

// Bitmap headers are little-endian whatever the machine's byte order. The position is a byte
// offset and is not checked, so the array must already be large enough.
void put16(QByteArray* p_bytes, int p_at, quint16 p_value) {
  qToLittleEndian(p_value, reinterpret_cast<uchar*>(p_bytes->data()) + p_at);
}
void put32(QByteArray* p_bytes, int p_at, quint32 p_value) {
  qToLittleEndian(p_value, reinterpret_cast<uchar*>(p_bytes->data()) + p_at);
}

// One 8-bit sample of channel p_channel of pixel p_x in a line of SANE samples.
int sample(const uchar* p_line,
           const SANE_Parameters& p_parameters,
           int p_x,
           int p_channel,
           int p_channels) {
  // Offsets are counted in samples and then doubled. The copy through memcpy avoids reading a
  // 16-bit value from an address that may not be aligned for it. Keeping the high byte turns
  // 0xABCD into 0xAB.
  if (p_parameters.depth == 16) {
    quint16 value;
    std::memcpy(&value, p_line + (qint64(p_x) * p_channels + p_channel) * 2, 2);
    return value >> 8;  // SANE gives 16-bit samples in the machine's byte order
  }
  if (p_parameters.depth == 1) {
    // The leftmost pixel is in the highest bit. In line art, pixel 10 is found in byte 1 under the
    // mask 0x80 >> 2, which is 0x20.
    const qint64 bit = qint64(p_x) * p_channels + p_channel;
    const bool set = p_line[bit / 8] & (0x80 >> (bit % 8));
    // Line art: a set bit is black; colour at one bit: a set bit is full intensity.
    return p_channels == 1 ? (set ? 0 : 255) : (set ? 255 : 0);
  }
  return p_line[qint64(p_x) * p_channels + p_channel];
}

}  // namespace

// Checks the frame against the samples first, then builds header, palette and rows in one
// zero-filled array. An empty result is the only sign of failure, and scanPage turns it into an
// error text.
QByteArray zuSaneFrameToDib(const SANE_Parameters& p_parameters,
                            const QByteArray& p_samples,
                            int p_lines,
                            int p_dotsPerMeter) {
  const bool colour = p_parameters.format == SANE_FRAME_RGB;
  if (!colour && p_parameters.format != SANE_FRAME_GRAY)
    return QByteArray();
  // sample() handles exactly these depths; any other would be read there as 8-bit data.
  if (p_parameters.depth != 1 && p_parameters.depth != 8 && p_parameters.depth != 16)
    return QByteArray();
  const qint64 width = p_parameters.pixels_per_line;
  const qint64 height = p_lines;
  const qint64 sourceStride = p_parameters.bytes_per_line;
  // The sides are bounded before they are used for sizes, and the products are 64-bit, so they
  // cannot wrap. The last test makes sure that every line to be read lies within the samples.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      width * height > kMaxPixels || sourceStride * height > p_samples.size())
    return QByteArray();
  const int channels = colour ? 3 : 1;
  // The bytes one line of pixels takes, rounded up: 10 gray pixels at depth 1 need (10 + 7) / 8 =
  // 2. The device's own line may be longer because of padding, but a shorter one would make
  // sample() read beyond it.
  const qint64 needed = (width * channels * p_parameters.depth + 7) / 8;
  if (sourceStride < needed)
    return QByteArray();
  // Gray and line art both become 8-bit palette images; colour becomes 24-bit without a palette.
  const int bitCount = colour ? 24 : 8;
  const int paletteEntries = colour ? 0 : 256;
  // Rows are padded to a multiple of four bytes. Five gray pixels give (40 + 31) / 32 * 4 = 8
  // bytes, five colour pixels (120 + 31) / 32 * 4 = 16.
  const qint64 stride = ((width * bitCount + 31) / 32) * 4;
  // The pixels follow the header and the palette: at byte 40 for colour, at 40 + 1024 = 1064 for
  // gray.
  const qint64 offset = 40 + 4 * paletteEntries;
  // The zero fill matters: the row padding, the fourth byte of each palette entry and the header
  // field at byte 36 are not written later.
  QByteArray dib(int(offset + stride * height), '\0');
  put32(&dib, 0, 40);
  put32(&dib, 4, quint32(width));
  // A positive height declares the rows as bottom-up, which the row order in the copy loop has to
  // match.
  put32(&dib, 8, quint32(height));
  put16(&dib, 12, 1);
  put16(&dib, 14, quint16(bitCount));
  put32(&dib, 16, 0);  // no compression
  put32(&dib, 20, quint32(stride * height));
  put32(&dib, 24, quint32(p_dotsPerMeter));
  put32(&dib, 28, quint32(p_dotsPerMeter));
  put32(&dib, 32, quint32(paletteEntries));
  uchar* out = reinterpret_cast<uchar*>(dib.data());
  // A gray ramp in which entry i is the gray value i, so samples can be stored as palette indices
  // unchanged.
  for (int i = 0; i < paletteEntries; ++i) {
    out[40 + 4 * i] = uchar(i);
    out[40 + 4 * i + 1] = uchar(i);
    out[40 + 4 * i + 2] = uchar(i);
  }
  const uchar* in = reinterpret_cast<const uchar*>(p_samples.constData());
  for (qint64 y = 0; y < height; ++y) {
    // Input lines advance by the device's line length, not by the bytes needed, so padding at the
    // end of a line is skipped.
    const uchar* line = in + y * sourceStride;
    uchar* row = out + offset + (height - 1 - y) * stride;  // bottom-up
    for (qint64 x = 0; x < width; ++x) {
      if (colour) {
        // The bitmap stores blue, green, red, while SANE delivers red, green, blue; hence the
        // channels 2, 1, 0.
        row[x * 3] = uchar(sample(line, p_parameters, int(x), 2, 3));
        row[x * 3 + 1] = uchar(sample(line, p_parameters, int(x), 1, 3));
        row[x * 3 + 2] = uchar(sample(line, p_parameters, int(x), 0, 3));
      } else {
        row[x] = uchar(sample(line, p_parameters, int(x), 0, 1));
      }
    }
  }
  return dib;
}

// Only the presence of the variable counts. Set but empty it still selects the unattended run,
// which then uses the device's current settings and one scan.
bool ZuScanOptionsDialog::isUnattended() {
  return qEnvironmentVariableIsSet("ZU_SCAN_UNATTENDED");
}

// Splits the text at semicolons and each part at its first equals sign, so "mode=Gray;
// resolution=300" gives two entries with the blanks trimmed. Parts without a key or without an
// equals sign are dropped, and a repeated key keeps its last value.
QMap<QString, QString> ZuScanOptionsDialog::unattendedOptions() {
  QMap<QString, QString> options;
  const QString text = qEnvironmentVariable("ZU_SCAN_UNATTENDED");
  for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
    const int equals = part.indexOf('=');
    if (equals > 0)
      options.insert(part.left(equals).trimmed(), part.mid(equals + 1).trimmed());
  }
  return options;
}

// Fills the boxes from the device, so the handle must be open already. The widgets belong to the
// dialog through Qt's parent ownership and need no delete.
ZuScanOptionsDialog::ZuScanOptionsDialog(SANE_Handle p_device, QWidget* p_parent)
    : QDialog(p_parent), m_device(p_device) {
  setObjectName(QStringLiteral("ZuScanOptionsDialog"));
  setWindowTitle(tr("Scan"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  m_sourceBox = new QComboBox(this);
  m_sourceBox->setObjectName(QStringLiteral("sourceComboBox"));
  m_modeBox = new QComboBox(this);
  m_modeBox->setObjectName(QStringLiteral("modeComboBox"));
  m_resolutionBox = new QComboBox(this);
  m_resolutionBox->setObjectName(QStringLiteral("resolutionComboBox"));
  m_pageSizeBox = new QComboBox(this);
  m_pageSizeBox->setObjectName(QStringLiteral("pageSizeComboBox"));
  fillStringOption(m_sourceBox, SANE_NAME_SCAN_SOURCE);
  fillStringOption(m_modeBox, SANE_NAME_SCAN_MODE);
  fillResolution();
  // Paper names are shown as they are; only the entry without dimensions is translated.
  for (const PageSize& size : kPageSizes)
    m_pageSizeBox->addItem(size.width > 0 ? QString::fromLatin1(size.name) : tr(size.name));
  // A page size can be applied only through the bottom-right corner, so both of its coordinates
  // must exist on the device.
  m_pageSizeBox->setEnabled(findOption(SANE_NAME_SCAN_BR_X) >= 0 &&
                            findOption(SANE_NAME_SCAN_BR_Y) >= 0);
  form->addRow(tr("Source:"), m_sourceBox);
  form->addRow(tr("Mode:"), m_modeBox);
  form->addRow(tr("Resolution (dpi):"), m_resolutionBox);
  form->addRow(tr("Page size:"), m_pageSizeBox);
  layout->addLayout(form);
  m_stateLabel = new QLabel(this);
  m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
  m_stateLabel->setWordWrap(true);
  layout->addWidget(m_stateLabel);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  m_scanButton = new QPushButton(tr("Scan"), this);
  m_scanButton->setObjectName(QStringLiteral("scanButton"));
  m_doneButton = new QPushButton(tr("Done"), this);
  m_doneButton->setObjectName(QStringLiteral("doneButton"));
  m_cancelButton = new QPushButton(tr("Cancel"), this);
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(m_scanButton);
  buttons->addWidget(m_doneButton);
  buttons->addWidget(m_cancelButton);
  layout->addLayout(buttons);
  m_scanButton->setDefault(true);
  connect(m_scanButton, &QPushButton::clicked, this, &ZuScanOptionsDialog::onScanButtonClicked);
  connect(m_doneButton, &QPushButton::clicked, this, &ZuScanOptionsDialog::onDoneButtonClicked);
  connect(m_cancelButton, &QPushButton::clicked, this, &ZuScanOptionsDialog::onCancelButtonClicked);
  // Comes last because it uses the label and the Done button created above.
  updateState();
}

ZuScanOptionsDialog::~ZuScanOptionsDialog() = default;

// Walks the device's options by index until SANE returns no descriptor. Index 0 is left out
// because SANE reserves it for the number of options. Inactive options count as absent. Callers
// look the index up again each time, since setting one option can activate or deactivate others.
int ZuScanOptionsDialog::findOption(const char* p_name) const {
  for (SANE_Int i = 1;; ++i) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_device, i);
    if (!option)
      return -1;
    if (option->name && std::strcmp(option->name, p_name) == 0 &&
        SANE_OPTION_IS_ACTIVE(option->cap))
      return i;
  }
}

void ZuScanOptionsDialog::fillStringOption(QComboBox* p_box, const char* p_name) {
  const int index = findOption(p_name);
  const SANE_Option_Descriptor* option =
      index >= 0 ? sane_get_option_descriptor(m_device, index) : nullptr;
  // Only a string option with a fixed list of values can be offered as a choice. Otherwise the box
  // stays empty and disabled, which makes applyOptions leave that option alone.
  if (!option || option->type != SANE_TYPE_STRING ||
      option->constraint_type != SANE_CONSTRAINT_STRING_LIST || option->size <= 0) {
    p_box->setEnabled(false);
    return;
  }
  // The list ends with a null pointer. The values are shown untranslated because the chosen text
  // is sent back to the device as it stands.
  for (const SANE_String_Const* value = option->constraint.string_list; *value; ++value)
    p_box->addItem(QString::fromUtf8(*value));
  // SANE writes up to option->size bytes for a string value, the terminating NUL included, so the
  // buffer must have that size.
  QByteArray current(option->size, '\0');
  if (sane_control_option(m_device, index, SANE_ACTION_GET_VALUE, current.data(), nullptr) ==
      SANE_STATUS_GOOD)
    p_box->setCurrentText(QString::fromUtf8(current.constData()));
  p_box->setEnabled(SANE_OPTION_IS_SETTABLE(option->cap));
}

// Offers whole dpi numbers from the device's list or range, then selects the device's current
// value.
void ZuScanOptionsDialog::fillResolution() {
  const int index = findOption(SANE_NAME_SCAN_RESOLUTION);
  const SANE_Option_Descriptor* option =
      index >= 0 ? sane_get_option_descriptor(m_device, index) : nullptr;
  if (!option || (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED)) {
    m_resolutionBox->setEnabled(false);
    return;
  }
  // SANE_TYPE_FIXED holds fractions as 16.16 fixed point, so 300 dpi arrives as 300 * 65536 and
  // must be converted before it is compared or shown.
  auto value = [option](SANE_Word p_word) {
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(p_word) : double(p_word);
  };
  QList<int> values;
  if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
    const SANE_Word* list = option->constraint.word_list;
    // The first word of the list is its length, so {3, 75, 150, 300} gives the values at the
    // indices 1 to 3.
    for (int i = 1; i <= list[0]; ++i)
      values << int(std::lround(value(list[i])));
  } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
    const double minimum = value(option->constraint.range->min);
    const double maximum = value(option->constraint.range->max);
    // A range is reduced to common steps: 50 to 600 offers 75 up to 600. If no step lies inside,
    // as with 2400 to 4800, the minimum is offered so that the box is not empty.
    for (int dpi : {75, 100, 150, 200, 300, 600, 1200}) {
      if (dpi >= minimum && dpi <= maximum)
        values << dpi;
    }
    if (values.isEmpty())
      values << int(std::lround(minimum));
  }
  for (int dpi : values)
    m_resolutionBox->addItem(QString::number(dpi));
  SANE_Word current = 0;
  if (sane_control_option(m_device, index, SANE_ACTION_GET_VALUE, &current, nullptr) ==
      SANE_STATUS_GOOD) {
    int dpi = int(std::lround(value(current)));
    // A device that reports a resolution below one dot per inch gets a usable one instead.
    if (dpi < 1 && !values.isEmpty())
      dpi = values.contains(150) ? 150 : values.first();
    const QString text = QString::number(dpi);
    // The current value may lie between the offered steps; it is added so that opening the dialog
    // does not change the device's setting.
    if (m_resolutionBox->findText(text) < 0)
      m_resolutionBox->addItem(text);
    m_resolutionBox->setCurrentText(text);
  }
}

// An option the device does not have counts as success, so a scan is not refused for it.
bool ZuScanOptionsDialog::setStringOption(const char* p_name, const QString& p_value) {
  const int index = findOption(p_name);
  if (index < 0)
    return true;
  const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_device, index);
  QByteArray value = p_value.toUtf8();
  // The UTF-8 text and its terminating NUL must fit into option->size: with a size of 5, "Gray"
  // passes and a text of five bytes is refused.
  if (!option || value.size() >= option->size)
    return false;
  value.resize(option->size);
  return sane_control_option(m_device, index, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
         SANE_STATUS_GOOD;
}

// Converts the number to the option's own word type and, like setStringOption, treats an absent
// option as success.
bool ZuScanOptionsDialog::setNumberOption(const char* p_name, double p_value) {
  const int index = findOption(p_name);
  if (index < 0)
    return true;
  const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_device, index);
  if (!option)
    return false;
  SANE_Word word =
      option->type == SANE_TYPE_FIXED ? SANE_FIX(p_value) : SANE_Word(std::lround(p_value));
  if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
    // The bounds are in the same word form as the value, so they compare directly. A Legal height
    // of 355.6 on a device that ends at 297 becomes 297 instead of being refused.
    word = qBound(option->constraint.range->min, word, option->constraint.range->max);
  }
  return sane_control_option(m_device, index, SANE_ACTION_SET_VALUE, &word, nullptr) ==
         SANE_STATUS_GOOD;
}

// Writes the boxes to the device, the source first because other options can depend on it. Each
// call stands before "&& ok", so the remaining options are still set after one has failed.
bool ZuScanOptionsDialog::applyOptions() {
  bool ok = true;
  if (m_sourceBox->isEnabled() && m_sourceBox->count() > 0)
    ok = setStringOption(SANE_NAME_SCAN_SOURCE, m_sourceBox->currentText()) && ok;
  if (m_modeBox->isEnabled() && m_modeBox->count() > 0)
    ok = setStringOption(SANE_NAME_SCAN_MODE, m_modeBox->currentText()) && ok;
  if (m_resolutionBox->isEnabled() && m_resolutionBox->count() > 0)
    ok =
        setNumberOption(SANE_NAME_SCAN_RESOLUTION, m_resolutionBox->currentText().toDouble()) && ok;
  const int size = m_pageSizeBox->currentIndex();
  if (m_pageSizeBox->isEnabled() && size >= 0) {
    const PageSize& page = kPageSizes[size];
    const int brX = findOption(SANE_NAME_SCAN_BR_X);
    const int brY = findOption(SANE_NAME_SCAN_BR_Y);
    const SANE_Option_Descriptor* x = sane_get_option_descriptor(m_device, brX);
    const SANE_Option_Descriptor* y = sane_get_option_descriptor(m_device, brY);
    // Gives the far end of the scan area in the option's unit, for the entry that has no size of
    // its own.
    auto maximum = [](const SANE_Option_Descriptor* p_option) {
      if (!p_option || p_option->constraint_type != SANE_CONSTRAINT_RANGE)
        return 1e9;
      return p_option->type == SANE_TYPE_FIXED ? SANE_UNFIX(p_option->constraint.range->max)
                                               : double(p_option->constraint.range->max);
    };
    // The corner is moved to the origin first, so that the bottom-right coordinates equal the
    // page's width and height. The results of these four calls do not affect the return value.
    setNumberOption(SANE_NAME_SCAN_TL_X, 0);
    setNumberOption(SANE_NAME_SCAN_TL_Y, 0);
    setNumberOption(SANE_NAME_SCAN_BR_X, page.width > 0 ? page.width : maximum(x));
    setNumberOption(SANE_NAME_SCAN_BR_Y, page.height > 0 ? page.height : maximum(y));
  }
  return ok;
}

bool ZuScanOptionsDialog::scanPage(bool* p_end) {
  *p_end = false;
  // Takes one frame from start to bitmap. A feeder without paper is reported through p_end and
  // leaves m_lastError alone, so the caller can tell the normal end of a stack from a failure.
  SANE_Status status = sane_start(m_device);
  if (status == SANE_STATUS_NO_DOCS) {
    *p_end = true;
    return false;
  }
  if (status != SANE_STATUS_GOOD) {
    m_lastError = QString::fromUtf8(sane_strstatus(status));
    sane_cancel(m_device);
    return false;
  }
  SANE_Parameters parameters;
  if (sane_get_parameters(m_device, &parameters) != SANE_STATUS_GOOD ||
      parameters.bytes_per_line <= 0 || parameters.pixels_per_line <= 0 ||
      parameters.pixels_per_line > kMaxSide) {
    m_lastError = tr("The scanner gave a page of unknown size.");
    sane_cancel(m_device);
    return false;
  }
  // The scanner is outside input too: the page may never grow past the size limit.
  const qint64 maxBytes = qint64(parameters.bytes_per_line) *
                          qMin<qint64>(kMaxSide, kMaxPixels / parameters.pixels_per_line);
  // SANE may report the number of lines as -1 when it is not known in advance. Then this early
  // test does not apply and the limit is enforced while reading.
  if (parameters.lines > 0 && qint64(parameters.lines) * parameters.bytes_per_line > maxBytes) {
    m_lastError = tr("The scanned page is too large.");
    sane_cancel(m_device);
    return false;
  }
  QByteArray samples;
  if (parameters.lines > 0)
    samples.reserve(int(qint64(parameters.lines) * parameters.bytes_per_line));
  QByteArray buffer(65536, '\0');
  for (;;) {
    SANE_Int length = 0;
    // One read may deliver fewer bytes than the buffer holds, so only the returned length counts.
    // The end of the frame comes as a status of its own.
    status =
        sane_read(m_device, reinterpret_cast<SANE_Byte*>(buffer.data()), buffer.size(), &length);
    if (status == SANE_STATUS_EOF)
      break;
    if (status != SANE_STATUS_GOOD) {
      m_lastError = QString::fromUtf8(sane_strstatus(status));
      sane_cancel(m_device);
      return false;
    }
    // Tested before the append, so the collected data never exceeds maxBytes. For 8192 gray pixels
    // in 8192 bytes per line, that is 16384 lines or 134217728 bytes.
    if (samples.size() + qint64(length) > maxBytes) {
      m_lastError = tr("The scanned page is too large.");
      sane_cancel(m_device);
      return false;
    }
    samples.append(buffer.constData(), length);
    // Lets the window repaint during a long scan. User input is held back so that no click can
    // start a second scan on the same device in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  sane_cancel(m_device);
  // Counted from the data received, not from the announced lines. An incomplete last line is
  // dropped: 2500 bytes at 1000 per line give 2 lines.
  const int lines = int(samples.size() / parameters.bytes_per_line);
  // The resolution the device scanned at, read back from it.
  int dotsPerMeter = 0;
  const int resolution = findOption(SANE_NAME_SCAN_RESOLUTION);
  const SANE_Option_Descriptor* option =
      resolution >= 0 ? sane_get_option_descriptor(m_device, resolution) : nullptr;
  SANE_Word value = 0;
  // The value is read into a single word, so an option of another size must not be queried here.
  if (option && option->size == sizeof(SANE_Word) &&
      sane_control_option(m_device, resolution, SANE_ACTION_GET_VALUE, &value, nullptr) ==
          SANE_STATUS_GOOD) {
    const double dpi = option->type == SANE_TYPE_FIXED ? SANE_UNFIX(value) : double(value);
    // Converts dots per inch to dots per metre: 300 / 0.0254 gives 11811. Without a usable value
    // the bitmap carries 0.
    if (dpi > 0 && dpi < 100000)
      dotsPerMeter = int(std::lround(dpi / 0.0254));
  }
  const QByteArray dib = zuSaneFrameToDib(parameters, samples, lines, dotsPerMeter);
  if (dib.isEmpty()) {
    m_lastError = tr("The scanner gave a page in a form that cannot be read.");
    return false;
  }
  m_pages << dib;
  return true;
}

// Sets the options, then scans once, or until scanPage returns false for a feeder. Pages from
// before a failure are kept, as are those of earlier presses.
void ZuScanOptionsDialog::onScanButtonClicked() {
  m_lastError.clear();
  if (!applyOptions()) {
    m_lastError = tr("The scanner refused the options.");
    updateState();
    return;
  }
  // The source is recognised by its text alone: "feeder" in any case, or "ADF" in capitals.
  const bool feeder =
      m_sourceBox->currentText().contains(QStringLiteral("feeder"), Qt::CaseInsensitive) ||
      m_sourceBox->currentText().contains(QStringLiteral("ADF"));
  // The dialog is disabled while scanPage handles events, and must be enabled again on the way
  // out.
  setEnabled(false);
  int scanned = 0;
  bool end = false;
  do {
    if (!scanPage(&end))
      break;
    ++scanned;
    updateState();
  } while (feeder);
  // Running out of paper is an error only if this press gave no page; after at least one page it
  // is the normal end.
  if (end && scanned == 0 && m_lastError.isEmpty())
    m_lastError = tr("The document feeder is empty.");
  setEnabled(true);
  updateState();
}

void ZuScanOptionsDialog::onDoneButtonClicked() {
  accept();
}

void ZuScanOptionsDialog::onCancelButtonClicked() {
  // The pages are dropped before the dialog closes, so pages() is empty after a cancel.
  m_pages.clear();
  reject();
}

// Must follow each change to m_pages or m_lastError. Done is available only when there is a page
// to hand over.
void ZuScanOptionsDialog::updateState() {
  QString text = m_pages.isEmpty() ? tr("No page scanned yet.")
                                   : tr("%n page(s) scanned.", nullptr, m_pages.size());
  if (!m_lastError.isEmpty())
    text += ' ' + tr("The last scan failed: %1").arg(m_lastError);
  m_stateLabel->setText(text);
  m_doneButton->setEnabled(!m_pages.isEmpty());
}

// Both ways return true only if there are pages. The unattended way calls the slots directly and
// never shows the dialog.
bool ZuScanOptionsDialog::run() {
  if (!isUnattended())
    return exec() == QDialog::Accepted && !m_pages.isEmpty();
  const QMap<QString, QString> options = unattendedOptions();
  // A value that the box does not list is ignored and the device's current choice stays.
  auto choose = [](QComboBox* p_box, const QString& p_text) {
    if (!p_text.isEmpty() && p_box->findText(p_text) >= 0)
      p_box->setCurrentIndex(p_box->findText(p_text));
  };
  choose(m_sourceBox, options.value(QStringLiteral("source")));
  choose(m_modeBox, options.value(QStringLiteral("mode")));
  const QString resolution = options.value(QStringLiteral("resolution"));
  if (!resolution.isEmpty()) {
    // Unlike the other options, a resolution that is not listed is added, so that any number can
    // be tried; setNumberOption then fits it to the device's range.
    if (m_resolutionBox->findText(resolution) < 0)
      m_resolutionBox->addItem(resolution);
    choose(m_resolutionBox, resolution);
  }
  choose(m_pageSizeBox, options.value(QStringLiteral("pagesize")));
  if (options.value(QStringLiteral("cancel")) == QLatin1String("1")) {
    onCancelButtonClicked();
    return false;
  }
  // A text that is not a number converts to 0, so nothing is scanned and the run returns false.
  const int scans = options.value(QStringLiteral("scans"), QStringLiteral("1")).toInt();
  for (int i = 0; i < scans; ++i)
    onScanButtonClicked();
  // Each press clears the error first, so this reports only the last of the scans.
  if (!m_lastError.isEmpty())
    qWarning().noquote() << "[ZuScanOptionsDialog::run]" << m_lastError;
  return !m_pages.isEmpty();
}
