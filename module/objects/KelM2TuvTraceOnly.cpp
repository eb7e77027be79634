/*
 * Runs the callback through GevTkCompatCtx and, if that answers an error, prints it before
 * flushing, since the message reads it.
 */
#include "KelM2TuvTraceOnly.h"

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvTracePrint.h"

void KelM2TuvTraceOnly(const char* what, const std::function<void()>& trace) {
  KelError* error = GevTkCompatCtx(trace);
  if (!error) return;
  ErrPrintf("%s : trace only : catched error %s (identifier %d) : Flush\n", what ? what : "", error->GetMsgId(),
            error->GetId());
  error->Flush();
}
