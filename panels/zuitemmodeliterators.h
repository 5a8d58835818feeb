// Walks over every index of a Qt item model from a start index, breadth first or depth
// first. Plain classes for the stack; the model must outlive the iterator.

#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QModelIndex>

class ZuAbstractItemModelIterator {
 public:
  // A null start means row 0, column 0 under the invisible root.
  ZuAbstractItemModelIterator(const QAbstractItemModel* p_model, const QModelIndex* p_start);
  virtual ~ZuAbstractItemModelIterator();

  virtual bool hasNext() const = 0;
  // The index the iterator stands on; then it advances. Only while hasNext().
  virtual QModelIndex next() = 0;

  // Appends every remaining index the predicate accepts; the iterator is used up.
  template <typename Predicate>
  void collect(QList<QModelIndex>& p_output, Predicate p_predicate) {
    while (hasNext()) {
      const QModelIndex index = next();
      if (p_predicate(static_cast<const QModelIndex&>(index)))
        p_output.append(index);
    }
  }

 protected:
  const QAbstractItemModel* m_model;
  QModelIndex m_start;
};

class ZuBreadthFirstAbstractItemModelIterator : public ZuAbstractItemModelIterator {
 public:
  ZuBreadthFirstAbstractItemModelIterator(const QAbstractItemModel* p_model,
                                          const QModelIndex* p_start = nullptr);
  bool hasNext() const override { return m_current.isValid(); }
  QModelIndex next() override;

 private:
  QModelIndex m_current;
  QList<QModelIndex> m_queue;
};

class ZuDepthFirstAbstractItemModelIterator : public ZuAbstractItemModelIterator {
 public:
  ZuDepthFirstAbstractItemModelIterator(const QAbstractItemModel* p_model,
                                        const QModelIndex* p_start = nullptr);
  bool hasNext() const override { return m_current.isValid(); }
  QModelIndex next() override;

 private:
  QModelIndex m_current;
};
