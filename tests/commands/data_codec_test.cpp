/*
 * Exercises the byte-delta and image serialisation of ZuUndoRedoDataCodec through its static
 * functions. The delta tests encode a target against old bytes and decode it against the same old
 * bytes. They also pin the size bounds, the raw fallback form, the refusals and the largest target
 * accepted. The image tests turn pictures into blobs and back, then overwrite header fields of a
 * valid blob and expect null images. Inputs come from fixed seeds or simple formulas, so each run
 * sees the same data.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

#include "commands/undo/zuundoredodatacodec.h"

namespace {

QByteArray randomBytes(int p_size, quint32 p_seed) {
  QByteArray bytes(p_size, Qt::Uninitialized);
  QRandomGenerator generator(p_seed);
  // Fills whole 32-bit words first; the loop below writes the zero to three bytes left over. For a
  // size of 10, two words cover bytes 0 to 7 and the loop sets 8 and 9. Both steps are needed
  // because the array starts uninitialised.
  generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), p_size / 4);
  for (int i = p_size / 4 * 4; i < p_size; ++i)
    bytes[i] = char(generator.generate());
  return bytes;
}

// Expected encoding when a delta doesn't pay off: four 0xFF bytes as a marker, then the target
// unchanged. This is where the bound of target size plus 4 comes from.
QByteArray rawForm(const QByteArray& p_newBytes) {
  return QByteArray(4, '\xFF') + p_newBytes;
}

// A text-like content of some kilobytes, as a comment's rich text would be.
QByteArray sampleText() {
  // Each line is 51 bytes plus the digits of its number, 21490 bytes in all, so the edit offsets
  // used by the tests lie well inside it.
  QByteArray text;
  for (int i = 0; i < 400; ++i)
    text += "<p style=\"margin:0\">Line " + QByteArray::number(i) + " of the comment text.</p>\n";
  return text;
}

struct DeltaCase {
  const char* name;
  QByteArray oldBytes;
  QByteArray newBytes;
};

}  // namespace

TEST(ZuUndoRedoDataCodecTest, DeltaRoundTripsOverATableOfInputs) {
  const QByteArray text = sampleText();
  QByteArray insertion = text;
  insertion.insert(1234, "an inserted sentence ");
  QByteArray removal = text;
  removal.remove(5000, 300);
  QByteArray replaced = text;
  replaced.replace(100, 7, "CHANGED");
  const QByteArray random = randomBytes(1024 * 1024, 7);
  QByteArray randomEdited = random;
  randomEdited.replace(700000, 16, QByteArray(16, 'x'));
  const QByteArray nonLatin = QString::fromUtf8("Grüße, 日本語, ёжик").toUtf8();

  const std::vector<DeltaCase> cases = {
      {"both empty", QByteArray(), QByteArray()},
      {"empty old", QByteArray(), text},
      {"empty new", text, QByteArray()},
      {"identical", text, text},
      {"insertion", text, insertion},
      {"removal", text, removal},
      {"replacement", text, replaced},
      {"non-latin", nonLatin, nonLatin + nonLatin},
      {"large random, unrelated", randomBytes(512 * 1024, 1), random},
      {"large random, small edit", random, randomEdited},
  };
  for (const DeltaCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray delta = ZuUndoRedoDataCodec::deltaEncode(c.oldBytes, c.newBytes);
    // An empty delta means the encoder refused. Even an empty target therefore has to give some
    // bytes: its raw form is the four marker bytes alone.
    ASSERT_FALSE(delta.isEmpty());
    // Never more than the raw form costs.
    EXPECT_LE(delta.size(), c.newBytes.size() + 4);
    EXPECT_EQ(ZuUndoRedoDataCodec::deltaDecode(c.oldBytes, delta), c.newBytes);
  }
}

TEST(ZuUndoRedoDataCodecTest, SmallEditsGiveSmallDeltas) {
  const QByteArray text = sampleText();
  QByteArray edited = text;
  edited.replace(2000, 4, "EDIT");
  const QByteArray delta = ZuUndoRedoDataCodec::deltaEncode(text, edited);
  // Without the marker the result must be a real delta, not a raw copy. The replacement keeps the
  // length at 21490, so the next bound is 1074 bytes.
  EXPECT_NE(delta.left(4), QByteArray(4, '\xFF'));
  EXPECT_LT(delta.size(), edited.size() / 20);

  const QByteArray random = randomBytes(1024 * 1024, 3);
  QByteArray randomEdited = random;
  // Moves the second half by 11 bytes. Random data hardly compresses by itself, so staying under
  // 4096 bytes requires matching the old content at shifted offsets too.
  randomEdited.insert(512 * 1024, "a few bytes");
  EXPECT_LT(ZuUndoRedoDataCodec::deltaEncode(random, randomEdited).size(), 4096);

  EXPECT_LT(ZuUndoRedoDataCodec::deltaEncode(text, text).size(), 64);
}

TEST(ZuUndoRedoDataCodecTest, TinyOrIncompressibleTargetsUseTheRawForm) {
  EXPECT_EQ(ZuUndoRedoDataCodec::deltaEncode(QByteArray(), "a"), rawForm("a"));
  EXPECT_EQ(ZuUndoRedoDataCodec::deltaEncode(QByteArray(), QByteArray()), rawForm(QByteArray()));
  const QByteArray random = randomBytes(100000, 11);
  EXPECT_EQ(ZuUndoRedoDataCodec::deltaEncode("unrelated", random), rawForm(random));
  // The raw form decodes without looking at the old bytes.
  EXPECT_EQ(ZuUndoRedoDataCodec::deltaDecode("whatever", rawForm("xyz")), QByteArray("xyz"));
}

TEST(ZuUndoRedoDataCodecTest, ShortOrDamagedDeltasAreRefused) {
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaDecode("old", QByteArray()).isEmpty());
  // Three bytes are too few to hold even the four-byte marker.
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaDecode("old", "abc").isEmpty());
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaDecode("old", "not a delta at all").isEmpty());

  const QByteArray text = sampleText();
  QByteArray edited = text;
  edited.replace(300, 10, "0123456789");
  const QByteArray delta = ZuUndoRedoDataCodec::deltaEncode(text, edited);
  // The intact delta must decode first, otherwise the refusals below would prove nothing about the
  // damage.
  ASSERT_EQ(ZuUndoRedoDataCodec::deltaDecode(text, delta), edited);

  QByteArray badMagic = delta;
  badMagic[0] = 'X';
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaDecode(text, badMagic).isEmpty());
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaDecode(text, delta.left(delta.size() / 2)).isEmpty());
  // Copies from a source that isn't there.
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaDecode(QByteArray(), delta).isEmpty());

  // Whatever a damaged delta decodes to, it must not crash or read out of bounds.
  QRandomGenerator generator(5);
  for (int i = 0; i < 300; ++i) {
    QByteArray damaged = delta;
    // One to four overwrites; positions may repeat and a new byte may equal the old one, so fewer
    // bytes may really change.
    const int flips = 1 + int(generator.bounded(4));
    for (int f = 0; f < flips; ++f)
      damaged[int(generator.bounded(damaged.size()))] = char(generator.generate());
    // Damage that happens to produce the raw marker would select the raw path, which isn't what
    // this loop is exercising.
    if (damaged.startsWith(QByteArray(4, '\xFF')))
      continue;
    const QByteArray decoded = ZuUndoRedoDataCodec::deltaDecode(text, damaged);
    EXPECT_LE(decoded.size(),
              ZuUndoRedoDataCodec::kScratchGrowLimit + ZuUndoRedoDataCodec::kScratchStep);
  }
}

TEST(ZuUndoRedoDataCodecTest, TargetsBeyondTheScratchLimitGiveAnEmptyDelta) {
  // The limit is tested from both sides: one byte more than this is refused, exactly this many
  // bytes still decode.
  const int largest = ZuUndoRedoDataCodec::kScratchGrowLimit + ZuUndoRedoDataCodec::kScratchStep;
  // Even a target that compresses well is refused: its delta could not be decoded again.
  const QByteArray huge(largest + 1, '\0');
  EXPECT_TRUE(ZuUndoRedoDataCodec::deltaEncode(QByteArray("seed"), huge).isEmpty());

  // The largest target that fits still round-trips.
  QByteArray fits(largest, 'a');
  const QByteArray delta = ZuUndoRedoDataCodec::deltaEncode(QByteArray("seed"), fits);
  ASSERT_FALSE(delta.isEmpty());
  EXPECT_LT(delta.size(), 1024 * 1024);
  EXPECT_EQ(ZuUndoRedoDataCodec::deltaDecode(QByteArray("seed"), delta), fits);
}

TEST(ZuUndoRedoDataCodecTest, ImagesRoundTrip) {
  QImage rgb(13, 7, QImage::Format_ARGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      rgb.setPixel(x, y, qRgba(x * 10, y * 30, 200, 128 + x));

  QImage indexed(9, 5, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
  for (int y = 0; y < indexed.height(); ++y)
    for (int x = 0; x < indexed.width(); ++x)
      indexed.setPixel(x, y, uint((x + y) % 3));

  // 17 pixels take three bytes, and QImage aligns scan lines to four. Pixel 16 is the first bit of
  // the third byte, so losing the end of a line would show.
  QImage mono(17, 3, QImage::Format_Mono);  // scan lines with padding
  mono.fill(0);
  mono.setPixel(16, 2, 1);

  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "uncompressed");
    for (const QImage& image : {rgb, indexed, mono}) {
      const QImage back = ZuUndoRedoDataCodec::imageFromByteArray(
          ZuUndoRedoDataCodec::imageToByteArray(image, compress), compress);
      EXPECT_EQ(back.format(), image.format());
      EXPECT_EQ(back.colorTable(), image.colorTable());
      EXPECT_EQ(back, image);
    }
    const QByteArray nullBlob = ZuUndoRedoDataCodec::imageToByteArray(QImage(), compress);
    EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(nullBlob, compress).isNull());
  }
  // Big-endian header: width, height, format, byte count.
  const QByteArray blob = ZuUndoRedoDataCodec::imageToByteArray(indexed, false);
  EXPECT_EQ(blob.left(4), QByteArray::fromHex("00000009"));
  EXPECT_EQ(blob.mid(8, 4), QByteArray::fromHex("00000003"));
  // Nine one-byte pixels are padded to 12 per line, so five lines hold 60 bytes. With the 20-byte
  // header, the colour count and three colours of four bytes each, that makes 96.
  EXPECT_EQ(blob.size(), 4 + 4 + 4 + 8 + int(indexed.sizeInBytes()) + 4 + 3 * 4);
}

TEST(ZuUndoRedoDataCodecTest, DamagedImageBlobsGiveNullImages) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QByteArray blob = ZuUndoRedoDataCodec::imageToByteArray(image, false);
  EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(QByteArray(), false).isNull());
  // Cuts the blob ten bytes into the pixels, just after the complete 20-byte header.
  EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(blob.left(30), false).isNull());
  EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(blob, true).isNull());  // not zlib data

  // A byte count larger than the image it describes must not write past its pixels.
  QByteArray overlong = blob;
  // Bytes 12 to 19 are the byte count. It now claims 1048576, while the 8 by 8 image has 256 bytes
  // of pixels.
  overlong.replace(12, 8, QByteArray::fromHex("0000000000100000"));
  EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(overlong, false).isNull());

  QByteArray negative = blob;
  // Sets the width to -1 when read as a signed number.
  negative.replace(0, 4, QByteArray::fromHex("FFFFFFFF"));
  EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(negative, false).isNull());

  // A header that asks for far more pixels than the blob holds: refused before any pixel
  // memory is asked for. Asked for, the memory would show in the process's peak address-space
  // size even when it is freed at once; the check runs in a child to start from a known peak.
  for (const char* header : {"00002000"
                             "00002000"
                             "00000005"
                             "0000000010000000",
                             "00004000"
                             "00004000"
                             "00000004"
                             "0000000040000000"}) {
    QByteArray huge = blob;
    // Each header is consistent in itself: 8192 x 8192 pixels of four bytes are 0x10000000 bytes,
    // and 16384 x 16384 are 0x40000000. Only a comparison with the blob's real length can expose
    // it.
    huge.replace(0, 20, QByteArray::fromHex(header));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit on each path; returning would let it carry on with the
    // test run as a second process. Exit code 0 means passed, 1 a failed check and 3 an unreadable
    // peak.
    if (child == 0) {
      const auto peakKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
          _exit(3);
        for (const QByteArray& line : status.readAll().split('\n')) {
          if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong();
        }
        _exit(3);
      };
      const qint64 before = peakKiB();
      const bool isNull = ZuUndoRedoDataCodec::imageFromByteArray(huge, false).isNull();
      // The allowance is 64 MiB in KiB, well below the 256 MiB and 1 GiB that the two headers ask
      // for.
      _exit(isNull && peakKiB() - before < 64 * 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so a crash while decoding is caught here.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << header;
  }

  // A colour count beyond the data.
  QByteArray colors = blob;
  // An RGB32 image has no colour table, so the colour count is the last field of the blob.
  colors.replace(colors.size() - 4, 4, QByteArray::fromHex("7FFFFFFF"));
  EXPECT_TRUE(ZuUndoRedoDataCodec::imageFromByteArray(colors, false).isNull());
}
