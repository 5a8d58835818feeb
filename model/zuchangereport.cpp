/*
 * Implements a report that owns its entities and extra infos, and decides which receivers should
 * get it. Whatever it takes must be heap-allocated, since the destructor deletes it.
 */
#include "model/zuchangereport.h"

ZuReportEntity::~ZuReportEntity() = default;

ZuReportExtraInfos::~ZuReportExtraInfos() = default;

ZuChangeReport::ZuChangeReport(ZuChangeReportOrigin p_origin,
                               int p_kind,
                               int p_categories,
                               const QList<ZuReportEntity*>& p_entities,
                               ZuReportExtraInfos* p_extraInfos)
    : m_origin(p_origin), m_kind(p_kind), m_categories(p_categories), m_extraInfos(p_extraInfos) {
  for (ZuReportEntity* entity : p_entities)
    addEntity(entity);
}

ZuChangeReport::~ZuChangeReport() {
  delete m_extraInfos;
  qDeleteAll(m_entities);
}

bool ZuChangeReport::addEntity(ZuReportEntity* p_entity) {
  // A pointer stored twice would be deleted twice by the destructor.
  if (!p_entity || m_entities.contains(p_entity))
    return false;
  m_entities.append(p_entity);
  return true;
}

void ZuChangeReport::setExtraInfos(ZuReportExtraInfos* p_extraInfos) {
  // Without this check, passing the present pointer again would delete it and then keep it.
  if (p_extraInfos == m_extraInfos)
    return;
  delete m_extraInfos;
  m_extraInfos = p_extraInfos;
}

bool ZuChangeReport::hasCategory(int p_flag) const {
  if (p_flag == 0)
    return m_categories == 0;
  // With categories 1, asking for 3 gives 1 & 3 = 1, hence false.
  return (m_categories & p_flag) == p_flag;
}

bool ZuChangeReport::isForReceiver(int p_receiverKind, int p_receiverId) const {
  if (m_origin.kind != p_receiverKind)
    return true;
  // Side menus are told apart by id: a report from menu 2 still reaches menu 5.
  if (p_receiverKind == ZuChangeReportOrigin::SideMenu)
    return m_origin.id != p_receiverId;
  return p_receiverKind != ZuChangeReportOrigin::Interaction &&
         p_receiverKind != ZuChangeReportOrigin::CommentPopups;
}
