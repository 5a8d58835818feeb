// PDF dates both ways, destinations from values and arrays, and the small document helpers.

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <cmath>
#include <string>

#include "model/zupdfdates.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocumenthelpers.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// Runs a table of date strings through the parser and single values through the formatter, then
// joins the two in a round trip. Destinations are first built from plain values, then read by name
// from a two-page PDF built in memory. The tests share no fixture, so each builds its own input
// and can run alone. The last test pins indexes, codes and texts of the helper functions, so a
// renumbered table fails here.
struct DateCase {
  const char* text;
  bool ok;
  QDate date;
  QTime time;
  int zone;  // -1000000: local time
};

// Zones in the table are seconds from UTC, at most hours' worth either way, so this value can't
// collide with one. Zero can't mark local time, as it already stands for UTC.
constexpr int kLocal = -1000000;

TEST(PdfDateTest, ParsesValidAndRefusesBrokenForms) {
  // Parts left out fall back to the first month, the first day and midnight. A zone is hours and
  // minutes turned into seconds: +01'30' is 3600 + 1800 = 5400. A part needs both its digits to
  // count: in "D:2024013" the lone 3 is dropped and the day stays 1, and in "+05'7" the lone 7 is
  // dropped, which leaves 18000. A sign without digits gives zone 0. Complete parts out of range,
  // such as 30 February, hour 24 or zone minute 60, refuse the whole string.
  const DateCase cases[] = {
      {"D:20240131235959+01'30'", true, {2024, 1, 31}, {23, 59, 59}, 5400},
      {"D:20240131235959-08'00'", true, {2024, 1, 31}, {23, 59, 59}, -28800},
      {"D:20240131235959Z00'00'", true, {2024, 1, 31}, {23, 59, 59}, 0},
      {"D:20240131235959", true, {2024, 1, 31}, {23, 59, 59}, kLocal},
      {"20240131", true, {2024, 1, 31}, {0, 0, 0}, kLocal},
      {"d:2024", true, {2024, 1, 1}, {0, 0, 0}, kLocal},
      {"D:202403", true, {2024, 3, 1}, {0, 0, 0}, kLocal},
      {"D:2024030512", true, {2024, 3, 5}, {12, 0, 0}, kLocal},
      {"D:2024013", true, {2024, 1, 1}, {0, 0, 0}, kLocal},
      {"D:20240115Z", true, {2024, 1, 15}, {0, 0, 0}, 0},
      {"D:20240115-05", true, {2024, 1, 15}, {0, 0, 0}, -18000},
      {"D:20240115+05'7", true, {2024, 1, 15}, {0, 0, 0}, 18000},
      {"D:20240115+Z", true, {2024, 1, 15}, {0, 0, 0}, 0},
      {"D:20240115+", true, {2024, 1, 15}, {0, 0, 0}, 0},
      {"D:20240115 trailing", true, {2024, 1, 15}, {0, 0, 0}, kLocal},
      {"D:20240230", false, {}, {}, 0},
      {"D:20241301", false, {}, {}, 0},
      {"D:20240100", false, {}, {}, 0},
      {"D:2024011524", false, {}, {}, 0},
      {"D:202401152360", false, {}, {}, 0},
      {"D:20240115235960", false, {}, {}, 0},
      {"D:20240115+05'60'", false, {}, {}, 0},
      {"D:00000101", false, {}, {}, 0},
      {"D:202", false, {}, {}, 0},
      {"D:20x40101", false, {}, {}, 0},
      {"", false, {}, {}, 0},
      {"D:", false, {}, {}, 0},
      {"yesterday at noon", false, {}, {}, 0},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts out valid on purpose: a refused string must make it invalid, which a default
    // QDateTime would seem to show even if the parser never touched it.
    QDateTime out = QDateTime::currentDateTime();
    EXPECT_EQ(parsePdfDate(QString::fromLatin1(c.text), out), c.ok);
    EXPECT_EQ(out.isValid(), c.ok);
    if (!c.ok)
      continue;
    EXPECT_EQ(out.date(), c.date);
    EXPECT_EQ(out.time(), c.time);
    // The offset isn't compared for local time, because it depends on the time zone of the
    // machine.
    if (c.zone == kLocal) {
      EXPECT_EQ(out.timeSpec(), Qt::LocalTime);
    } else {
      // Accepts UTC as well as a fixed offset, since a zone of 0 can be held either way.
      EXPECT_NE(out.timeSpec(), Qt::LocalTime);
      EXPECT_EQ(out.offsetFromUtc(), c.zone);
    }
  }
}

TEST(PdfDateTest, FormatsWithAndWithoutZoneAndRoundTrips) {
  const QDate day(2024, 3, 5);
  const QTime time(7, 8, 9);
  EXPECT_EQ(formatPdfDate(QDateTime(day, time, Qt::UTC), false), "D:20240305070809Z00'00'");
  EXPECT_EQ(formatPdfDate(QDateTime(day, time, Qt::OffsetFromUTC, -3600), false),
            "D:20240305070809-01'00'");
  EXPECT_EQ(formatPdfDate(QDateTime(day, time, Qt::OffsetFromUTC, 5430), false),
            "D:20240305070809+01'30'");  // seconds of the offset dropped
  EXPECT_EQ(formatPdfDate(QDateTime(day, time, Qt::LocalTime), false), "D:20240305070809");
  // "D:" and 14 digits make 16 characters, so anything longer carries a zone. Its text depends on
  // the machine and isn't compared.
  EXPECT_TRUE(formatPdfDate(QDateTime(day, time, Qt::LocalTime), true).size() > 16);
  EXPECT_EQ(formatPdfDate(QDateTime(), true), "");
  // A valid date, but a year below zero has no four-digit form, so the result is empty as for an
  // invalid date.
  EXPECT_EQ(formatPdfDate(QDateTime(QDate(-5, 1, 1), time, Qt::UTC), true), "");

  const QDateTime original(day, time, Qt::OffsetFromUTC, 7200);
  QDateTime back;
  ASSERT_TRUE(parsePdfDate(formatPdfDate(original, true), back));
  EXPECT_EQ(back, original);
  // Needed beside the comparison above: QDateTime compares moments, so 07:08:09 at +02:00 would
  // also equal 05:08:09 UTC.
  EXPECT_EQ(back.offsetFromUtc(), 7200);
}

TEST(DestinationTest, FromValues) {
  // The values come in the order of a PDF destination array, which for XYZ is left, top, zoom.
  ZuPDFDestination d = ZuPDFDestination::fromValues(3, ZuPDFDestination::XYZ, {10, 20, 0});
  EXPECT_TRUE(d.valid);
  EXPECT_EQ(d.pageIndex, 3);
  EXPECT_TRUE(d.hasLeft && d.hasTop);
  EXPECT_EQ(d.left, 10);
  EXPECT_EQ(d.top, 20);
  EXPECT_FALSE(d.hasZoom);  // zoom 0 is no zoom

  // FitR takes left, bottom, right, top; the fifth value is surplus and must not disturb them.
  d = ZuPDFDestination::fromValues(0, ZuPDFDestination::FitR, {1, 2, 3, 4, 5});
  EXPECT_TRUE(d.hasLeft && d.hasBottom && d.hasRight && d.hasTop);
  EXPECT_EQ(d.bottom, 2);
  EXPECT_EQ(d.top, 4);
  // Missing values don't make a destination invalid, they only leave its flags unset. A negative
  // page or no view type does, as checked below.
  d = ZuPDFDestination::fromValues(0, ZuPDFDestination::FitBH, {});
  EXPECT_TRUE(d.valid);
  EXPECT_FALSE(d.hasTop);
  EXPECT_FALSE(ZuPDFDestination::fromValues(-1, ZuPDFDestination::Fit, {}).valid);
  EXPECT_FALSE(ZuPDFDestination::fromValues(0, ZuPDFDestination::None, {}).valid);
}

TEST(DestinationTest, EqualityLooksAtFlaggedValuesOnly) {
  // FitH has a single value, the top, so left stays unflagged here.
  ZuPDFDestination a = ZuPDFDestination::fromValues(1, ZuPDFDestination::FitH, {5});
  ZuPDFDestination b = a;
  b.left = 99;  // not flagged
  EXPECT_EQ(a, b);
  b.top = 6;
  EXPECT_NE(a, b);
  b = a;
  b.top = std::nan("");
  a.top = std::nan("");
  EXPECT_NE(a, b);  // NaN never equals
  // Two invalid destinations are equal too.
  EXPECT_EQ(ZuPDFDestination(), ZuPDFDestination());
}

TEST(DestinationTest, ReadsArraysAndHandsBackTheSameOrder) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Dests 9 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  // A name dictionary hung directly on the catalog. Two entries are broken in different ways: /bad
  // points to an object that doesn't exist, /odd has an unknown view type.
  b.Object(9,
           "<< /fitr [4 0 R /FitR 10 20 300 400] /xyz [3 0 R /XYZ 15 null 2] "
           "/fit [4 0 R /Fit] /bad [77 0 R /Fit] /odd [3 0 R /Sideways] >>");
  // The engine reads from this buffer without copying it, so the string must stay alive and
  // unchanged until the document is closed.
  const std::string pdf = b.Build();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);

  ZuPDFDestination fitr = ZuPDFDestinationHelper::resolveNamedDestination(doc, "fitr");
  EXPECT_TRUE(fitr.valid);
  // Page indexes count from 0 in /Kids order, so object 4 is page 1.
  EXPECT_EQ(fitr.pageIndex, 1);
  EXPECT_EQ(fitr.viewType, ZuPDFDestination::FitR);
  EXPECT_EQ(fitr.left, 10);
  EXPECT_EQ(fitr.bottom, 20);
  EXPECT_EQ(fitr.right, 300);
  EXPECT_EQ(fitr.top, 400);
  int has[4];
  float values[4];
  // Returns how many slots the view type uses and fills them in array order, so the two arrays
  // need room for four.
  ASSERT_EQ(fitr.layerParameters(has, values), 4);
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[1], 20);
  EXPECT_EQ(values[2], 300);
  EXPECT_EQ(values[3], 400);

  ZuPDFDestination xyz = ZuPDFDestinationHelper::resolveNamedDestination(doc, "xyz");
  EXPECT_TRUE(xyz.valid);
  EXPECT_EQ(xyz.pageIndex, 0);
  EXPECT_TRUE(xyz.hasLeft);
  EXPECT_FALSE(xyz.hasTop);  // null
  EXPECT_TRUE(xyz.hasZoom);
  EXPECT_EQ(xyz.zoom, 2);
  ASSERT_EQ(xyz.layerParameters(has, values), 3);
  EXPECT_EQ(has[0], 1);
  EXPECT_EQ(has[1], 0);  // written back as null
  EXPECT_EQ(has[2], 1);

  EXPECT_TRUE(ZuPDFDestinationHelper::resolveNamedDestination(doc, "fit").valid);
  const ZuPDFDestination bad = ZuPDFDestinationHelper::resolveNamedDestination(doc, "bad");
  EXPECT_FALSE(bad.valid);
  EXPECT_FALSE(ZuPDFDestinationHelper::resolveNamedDestination(doc, "odd").valid);
  EXPECT_FALSE(ZuPDFDestinationHelper::resolveNamedDestination(doc, "nothing").valid);
  EXPECT_FALSE(ZuPDFDestination::fromDest(doc, nullptr).valid);

  // Names are counted without being resolved, so the two broken entries are included.
  EXPECT_EQ(ZuPDFDestinationHelper::namedDestinationCount(doc), 5);
  QStringList names;
  for (int i = 0; i < 5; ++i)
    names << ZuPDFDestinationHelper::namedDestinationName(doc, i);
  // Sorted because the test doesn't rely on the order in which names are listed.
  names.sort();
  EXPECT_EQ(names, QStringList({"bad", "fit", "fitr", "odd", "xyz"}));
  EXPECT_TRUE(ZuPDFDestinationHelper::namedDestinationName(doc, -1).isEmpty());
  EXPECT_TRUE(ZuPDFDestinationHelper::namedDestinationName(doc, 5).isEmpty());
  FPDF_CloseDocument(doc);
}

TEST(DocumentHelpersTest, TablesAndConversions) {
  // Type 0 is the one whose text changes with the flags here. 18 is the last type with a text;
  // numbers outside the table give an empty string, not "Unknown".
  EXPECT_EQ(ZuPDFActionHelper::actionTypeDescription(0, true, true), "Empty action");
  EXPECT_EQ(ZuPDFActionHelper::actionTypeDescription(0, false, false), "Unknown");
  EXPECT_EQ(ZuPDFActionHelper::actionTypeDescription(10, false, true), "Named ");
  EXPECT_EQ(ZuPDFActionHelper::actionTypeDescription(18, true, true),
            "Set current view of 3D annotation");
  EXPECT_TRUE(ZuPDFActionHelper::actionTypeDescription(19, true, true).isEmpty());
  EXPECT_TRUE(ZuPDFActionHelper::actionTypeDescription(-1, false, true).isEmpty());

  EXPECT_EQ(documentInfoKey(0), "Title");
  EXPECT_EQ(documentInfoKey(7), "ModDate");
  EXPECT_TRUE(documentInfoKey(8).isEmpty());
  EXPECT_TRUE(documentInfoKey(-1).isEmpty());

  // The code is the state plus 2 for the values checked: 6 becomes 8, and 9 goes back to 7.
  // Numbers without a partner give -1 in both directions.
  EXPECT_EQ(reviewStateToCode(6), 8);
  EXPECT_EQ(reviewStateToCode(7), 9);
  EXPECT_EQ(reviewStateToCode(8), -1);
  EXPECT_EQ(reviewStateFromCode(1), -1);
  EXPECT_EQ(reviewStateFromCode(2), 0);
  EXPECT_EQ(reviewStateFromCode(9), 7);

  ZuCursor a;
  ZuCursor b;
  b.shape = Qt::ArrowCursor;
  EXPECT_EQ(a, b);  // kind 0: the kind alone decides
  // Named cursors compare with regard to case.
  EXPECT_NE(ZuCursor::named("Pen"), ZuCursor::named("pen"));
  EXPECT_EQ(ZuCursor::shaped(Qt::CrossCursor), ZuCursor::shaped(Qt::CrossCursor));
  EXPECT_NE(ZuCursor::shaped(Qt::CrossCursor), ZuCursor::named("Pen"));
  EXPECT_EQ(ZuCursor().toCursor().shape(), Qt::BlankCursor);
  EXPECT_EQ(ZuCursor::shaped(Qt::CrossCursor).toCursor().shape(), Qt::CrossCursor);
}

}  // namespace
