#pragma once

#include <QMetaType>
#include <QString>

// The numbers of one measurement on the pages. A value below 0 means none; every unit is an
// index into the ten unit names (km, m, cm, mm, mi, yd, ft, in, pt, pica).
struct ZuPDFMeasureResults {
  double distance = -1;
  int distanceUnit = 2;
  double width = -1;
  int widthUnit = 2;
  double height = -1;
  int heightUnit = 2;
  double area = -1;
  int areaUnit = 2;
  double angle1 = -1;
  double angle2 = -1;

  // "%1 %2" with number and unit name; empty for no value. Lengths and areas with 4
  // decimals, angles with 3, all-zero decimals dropped, ',' as decimal sign.
  QString distanceText() const;
  QString widthText() const;
  QString heightText() const;
  QString areaText() const;
  QString angle1Text() const;
  QString angle2Text() const;

  static QString formatValue(double p_value, int p_decimals);
};
Q_DECLARE_METATYPE(ZuPDFMeasureResults)

// What the measure results panel needs of a measure tool (the tool lives in a folder above
// the panels): its results and its scale conversion A:B. The tool object also has the
// signal sMeasureResultsChanged(ZuPDFMeasureResults).
class ZuPDFMeasureToolControl {
 public:
  virtual ~ZuPDFMeasureToolControl();
  virtual ZuPDFMeasureResults results() const = 0;
  virtual bool isScaleActive() const = 0;
  virtual double scaleFromValue() const = 0;
  virtual int scaleFromUnit() const = 0;
  virtual double scaleToValue() const = 0;
  virtual int scaleToUnit() const = 0;
  virtual void setScaleActive(bool p_on) = 0;
  virtual void setScaleFromValue(double p_value) = 0;
  virtual void setScaleFromUnit(int p_unit) = 0;
  virtual void setScaleToValue(double p_value) = 0;
  virtual void setScaleToUnit(int p_unit) = 0;
};
