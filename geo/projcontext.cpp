/*
 * Owns one PROJ context and looks up EPSG systems in it; objects made with the context must be
 * destroyed before it.
 */
#include "geo/projcontext.h"

#include <QByteArray>

namespace ombrelix::geo {

ProjContext::ProjContext() : m_ctx(proj_context_create())
{
    // With the network off, PROJ cannot download grids and works with the installed ones.
    proj_context_set_enable_network(m_ctx, 0);
    proj_log_level(m_ctx, PJ_LOG_NONE);
}

ProjContext::~ProjContext()
{
    proj_context_destroy(m_ctx);
}

QString ProjContext::lastError() const
{
    return QString::fromUtf8(proj_context_errno_string(m_ctx, proj_context_errno(m_ctx)));
}

PjPtr EpsgCrs(const ProjContext& ctx, int code)
{
    const QByteArray text = QByteArray::number(code);
    return PjPtr(proj_create_from_database(ctx.get(), "EPSG", text.constData(), PJ_CATEGORY_CRS, 0,
                                           nullptr));
}

} // namespace ombrelix::geo
