/*
 * Builds small item trees, runs the depth-first and breadth-first iterators over them and checks
 * the visiting order. walk drains an iterator into one space-separated string, which each order
 * test compares with the expected sequence.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "panels/zuitemmodeliterators.h"

namespace {

// The caller owns the new item until appendRow hands it to a parent item or the model.
QStandardItem* item(const char* p_text) {
  return new QStandardItem(QString::fromLatin1(p_text));
}

QString walk(ZuAbstractItemModelIterator&& p_iterator) {
  QStringList texts;
  while (p_iterator.hasNext())
    texts << p_iterator.next().data().toString();
  return texts.join(QLatin1Char(' '));
}

TEST(ItemModelIteratorsTest, WalksTreesBreadthAndDepthFirst) {
  // A(A1, A2(A21)), B
  QStandardItemModel model;
  QStandardItem* a = item("A");
  QStandardItem* a2 = item("A2");
  a2->appendRow(item("A21"));
  a->appendRow(item("A1"));
  a->appendRow(a2);
  model.appendRow(a);
  model.appendRow(item("B"));
  EXPECT_EQ(walk(ZuDepthFirstAbstractItemModelIterator(&model)), QStringLiteral("A A1 A2 A21 B"));
  EXPECT_EQ(walk(ZuBreadthFirstAbstractItemModelIterator(&model)), QStringLiteral("A B A1 A2 A21"));
}

TEST(ItemModelIteratorsTest, StartsInsideTheTree) {
  // A(A1, A2, A3), B, started at A2.
  QStandardItemModel model;
  QStandardItem* a = item("A");
  for (const char* name : {"A1", "A2", "A3"})
    a->appendRow(item(name));
  model.appendRow(a);
  model.appendRow(item("B"));
  const QModelIndex start = model.index(1, 0, model.index(0, 0));
  // Both walks skip A1, which lies before the start. Breadth-first ends with A3, while depth-first
  // climbs back up and goes on to B.
  EXPECT_EQ(walk(ZuBreadthFirstAbstractItemModelIterator(&model, &start)), QStringLiteral("A2 A3"));
  EXPECT_EQ(walk(ZuDepthFirstAbstractItemModelIterator(&model, &start)), QStringLiteral("A2 A3 B"));
}

TEST(ItemModelIteratorsTest, TwoColumnsAndEmptyModels) {
  QStandardItemModel model;
  model.appendRow({item("a0"), item("a1")});
  model.appendRow({item("b0"), item("b1")});
  // Without children both orders agree: row by row, and column by column within a row.
  EXPECT_EQ(walk(ZuDepthFirstAbstractItemModelIterator(&model)), QStringLiteral("a0 a1 b0 b1"));
  EXPECT_EQ(walk(ZuBreadthFirstAbstractItemModelIterator(&model)), QStringLiteral("a0 a1 b0 b1"));
  QStandardItemModel empty;
  EXPECT_FALSE(ZuDepthFirstAbstractItemModelIterator(&empty).hasNext());
  const QModelIndex invalid;
  // A pointer to an invalid index is not the same as no start: nothing is visited, though the
  // model has four items.
  EXPECT_FALSE(ZuBreadthFirstAbstractItemModelIterator(&model, &invalid).hasNext());
  // collect appends only what the predicate takes and uses the iterator up.
  ZuDepthFirstAbstractItemModelIterator iterator(&model);
  // The entry put in beforehand shows that collect keeps what the list already holds.
  QList<QModelIndex> found{QModelIndex()};
  iterator.collect(found, [](const QModelIndex&) { return false; });
  EXPECT_EQ(found.size(), 1);
  EXPECT_FALSE(iterator.hasNext());
}

}  // namespace
