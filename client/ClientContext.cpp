#include "client/ClientContext.h"

namespace {

ClientContext& ProcessContext() {
    static ClientContext context;
    return context;
}

ClientContext* g_current = nullptr;

}  // namespace

ClientContext& Client() {
    return g_current ? *g_current : ProcessContext();
}

ScopedClientContext::ScopedClientContext() : m_previous(g_current) {
    g_current = &m_context;
}

ScopedClientContext::~ScopedClientContext() {
    g_current = m_previous;
}
