/*
 * Walks an item model by keeping the index to hand out next: next() returns the current index
 * after working out its successor, so an invalid current index is the end of the walk. Both orders
 * go through the columns of a row before the next row and differ in when the children of an index
 * have their turn.
 */
#include "panels/zuitemmodeliterators.h"

ZuAbstractItemModelIterator::ZuAbstractItemModelIterator(const QAbstractItemModel* p_model,
                                                         const QModelIndex* p_start)
    : m_model(p_model) {
  // Without a start and without a model |m_start| stays invalid, and the walk is over before it
  // begins.
  if (p_start)
    m_start = *p_start;
  else if (p_model)
    m_start = p_model->index(0, 0, QModelIndex());
}

ZuAbstractItemModelIterator::~ZuAbstractItemModelIterator() = default;

ZuBreadthFirstAbstractItemModelIterator::ZuBreadthFirstAbstractItemModelIterator(
    const QAbstractItemModel* p_model,
    const QModelIndex* p_start)
    : ZuAbstractItemModelIterator(p_model, p_start), m_current(m_start) {}

QModelIndex ZuBreadthFirstAbstractItemModelIterator::next() {
  const QModelIndex result = m_current;
  if (!m_model || !m_current.isValid())
    return result;
  const QModelIndex child = m_model->index(0, 0, m_current);
  // Only the first child waits in the queue; it stands for its whole group, whose other members
  // the sibling steps reach once it is taken out.
  if (child.isValid())
    m_queue.append(child);
  const QModelIndex nextColumn = m_current.sibling(m_current.row(), m_current.column() + 1);
  if (nextColumn.isValid()) {
    m_current = nextColumn;
    return result;
  }
  const QModelIndex nextRow = m_current.sibling(m_current.row() + 1, 0);
  if (nextRow.isValid()) {
    m_current = nextRow;
    return result;
  }
  m_current = m_queue.isEmpty() ? QModelIndex() : m_queue.takeFirst();
  return result;
}

ZuDepthFirstAbstractItemModelIterator::ZuDepthFirstAbstractItemModelIterator(
    const QAbstractItemModel* p_model,
    const QModelIndex* p_start)
    : ZuAbstractItemModelIterator(p_model, p_start), m_current(m_start) {}

QModelIndex ZuDepthFirstAbstractItemModelIterator::next() {
  const QModelIndex result = m_current;
  if (!m_model || !m_current.isValid())
    return result;
  const QModelIndex child = m_model->index(0, 0, m_current);
  // Children go before siblings here, so the first child is handed out right after its parent and
  // no queue is needed.
  if (child.isValid()) {
    m_current = child;
    return result;
  }
  const QModelIndex nextColumn = m_current.sibling(m_current.row(), m_current.column() + 1);
  if (nextColumn.isValid()) {
    m_current = nextColumn;
    return result;
  }
  const QModelIndex nextRow = m_current.sibling(m_current.row() + 1, 0);
  if (nextRow.isValid()) {
    m_current = nextRow;
    return result;
  }
  for (QModelIndex parent = m_current.parent(); parent.isValid(); parent = parent.parent()) {
    const QModelIndex after = parent.sibling(parent.row() + 1, 0);
    if (after.isValid()) {
      m_current = after;
      return result;
    }
  }
  m_current = QModelIndex();
  return result;
}
