#pragma once

#include <QList>
#include <QWidget>

class ZuPDFDocumentSingleView;

// Kinds of ruler around a single view.
namespace ZuPDFRulerKind {
enum : int { Horizontal = 0, Vertical = 1, Corner = 2 };
}

// A ruler beside a single view in the unit of measure/unit, with its zero at the edge of the
// row that holds the actual page, marking the mouse position.
class ZuPDFDocumentRulerView : public QWidget {
  Q_OBJECT

 public:
  // One mark of the ruler: its position along the ruler in pixels and its label.
  struct Mark {
    double position = 0;
    QString label;
    bool half = false;
  };
  struct Scale {
    int subdivisions = 10;
    double unitLength = 0;  // pixels of one unit
    double step = 1;        // units between labels
    double stepLength = 0;  // pixels between labels
    bool halfLabels = false;
  };

  static constexpr int Thickness = 20;

  ZuPDFDocumentRulerView(QWidget* p_parent, int p_kind, ZuPDFDocumentSingleView* p_singleView);

  int kind() const { return m_kind; }
  bool isMouseOverView() const { return m_mouseOverView; }

  // The scale for |p_unit| (0 m to 5 pica) at |p_zoom| with |p_pixelsPerPoint|.
  static Scale scaleFor(int p_unit, double p_zoom, double p_pixelsPerPoint);
  // The label of a value: |value| in fixed notation with 4 decimals, zeros dropped, a comma for
  // the point.
  static QString label(double p_value);
  // The origin along the ruler in widget pixels of the single view.
  double origin() const;
  // The labels this ruler draws at its current size, forward then backward from the origin.
  QList<Mark> marks() const;

 public slots:
  void onSingleViewViewChanged();

 protected:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;
  void paintEvent(QPaintEvent* p_event) override;

 private:
  int m_kind = ZuPDFRulerKind::Horizontal;
  ZuPDFDocumentSingleView* m_singleView = nullptr;
  bool m_mouseOverView = false;
};
