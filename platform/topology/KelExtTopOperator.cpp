/*
 * Connects a recorded operator to the KelTopOperator it wraps: it writes the input and a summary
 * of the result to a stream, reads the summary back as a journal, and compares it with a replayed
 * result. The summary is a flag for the presence of a body, followed by the counts when there is
 * one. Writing, reading, comparing and dumping all walk the same field table, which keeps them in
 * step.
 */
#include "KelExtTopOperator.h"

#include <string>

#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelNullTrap.h"
#include "KelTopCheckJournal.h"
#include "KelTopOperator.h"

KEL_IMPLEMENT_CLASS(KelExtTopOperator, KelExtGeoOperator)

KelExtTopOperator::~KelExtTopOperator() = default;

// Null when there is no operator or it is of another kind. Some callers pass that on as a null or
// a code, while those that cannot go on trap it.
KelTopOperator* KelExtTopOperator::GetTopOperator() const { return dynamic_cast<KelTopOperator*>(GetOperator()); }

KelTopData* KelExtTopOperator::GetOperatorTopData() const {
  KelTopOperator* op = GetTopOperator();
  return op ? op->GetTopData() : nullptr;
}

int KelExtTopOperator::RunOperator() {
  KelFatalErrorSimple("KelExtTopOperator::RunOperator is not built for this operator", __FILE__, __LINE__);
}

KelBody* KelExtTopOperator::GetResult() const {
  KelTopOperator* op = GetTopOperator();
  // The call names its class, so an override in the operator's own class is passed over.
  return op ? op->KelTopOperator::GetResult() : nullptr;
}

void KelExtTopOperator::SetResult(KelBody* body) {
  KelTopOperator* op = GetTopOperator();
  KEL_NULLTRAP(op);
  op->KelTopOperator::SetResult(body);
}

int KelExtTopOperator::CheckInputExt(KelGevOutput&) { return 0; }

int KelExtTopOperator::CheckOutputExt(KelGevOutput& output) {
  KelTopOperator* op = GetTopOperator();
  return op ? op->KelTopOperator::CheckOutput(output) : 2;
}

void KelExtTopOperator::WriteInputExt(KelGevStream& stream) {
  KelTopOperator* op = GetTopOperator();
  KEL_NULLTRAP(op);
  // The base part comes first in the stream, then the operator's own input. The operator is
  // checked before, so nothing is written without one.
  KelExtGeoOperator::WriteInputExt(stream);
  op->WriteHostInput(stream);
}

namespace {
// The fields of a result, in the order they are written.
struct ResultField {
  const char* label;
  int KelTopCheckJournal::Result::*count;
};
// The order and labels here are the stream's layout: changing them changes what can be read back
// from streams already written.
constexpr ResultField ResultFields[] = {
    {"NbLumps", &KelTopCheckJournal::Result::nbLumps},   {"NbShells", &KelTopCheckJournal::Result::nbShells},
    {"NbFaces", &KelTopCheckJournal::Result::nbFaces},   {"NbLoops", &KelTopCheckJournal::Result::nbLoops},
    {"NbEdges", &KelTopCheckJournal::Result::nbEdges},   {"NbVertices", &KelTopCheckJournal::Result::nbVertices},
    {"CheckVerdict", &KelTopCheckJournal::Result::checkVerdict},
};
}  // namespace

void KelExtTopOperator::WriteTopOutputExt(KelGevStream& stream) {
  const KelTopCheckJournal::Result result = KelTopCheckJournal::ResultOf(GetResult());
  KelMathStreamImpl* impl = stream.GetMathStreamImpl();
  impl->WriteBoolean("HasResultBody", result.hasBody ? 1 : 0);
  // No counts follow a missing body, and ReadTopOutputExt relies on this to know where the summary
  // ends.
  if (!result.hasBody) return;
  for (const ResultField& field : ResultFields) impl->WriteLong(field.label, result.*field.count);
}

KelTopCheckJournal* KelExtTopOperator::ReadTopOutputExt(KelGevStream& stream) {
  KelTopOperator* op = GetTopOperator();
  KEL_NULLTRAP(op);
  KelMathStreamImpl* impl = stream.GetMathStreamImpl();
  KelTopCheckJournal::Result result;
  unsigned char hasBody = 0;
  impl->ReadBoolean("HasResultBody", hasBody);
  result.hasBody = hasBody != 0;
  if (result.hasBody) {
    for (const ResultField& field : ResultFields) {
      int value = 0;
      impl->ReadLong(field.label, value);
      // A negative value is refused for every field of the table, CheckVerdict included. The throw
      // comes before the journal is created, so none is left behind.
      if (value < 0)
        KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, std::string("the count \"") + field.label +
                                                                         "\" is negative: " + std::to_string(value)));
      result.*field.count = value;
    }
  }
  return new KelTopCheckJournal(op->GetFactory(), result);
}

int KelExtTopOperator::ValidateTopOutputExt(KelTopCheckJournal* reference, KelGevOutput& output) {
  if (!reference) return 0;
  const KelTopCheckJournal::Result& expected = reference->GetResult();
  const KelTopCheckJournal::Result replayed = KelTopCheckJournal::ResultOf(GetResult());
  // When one side has a body and the other has none, the counts have nothing to be compared with,
  // so the flag alone is reported.
  if (expected.hasBody != replayed.hasBody) {
    output << "KelExtTopOperator::ValidateTopOutputExt : HasResultBody : reference " << (expected.hasBody ? 1 : 0)
           << ", replayed " << (replayed.hasBody ? 1 : 0) << "\n";
    return 0;
  }
  // Two results without a body agree and give 1.
  int verdict = 1;
  if (!expected.hasBody) return verdict;
  for (const ResultField& field : ResultFields) {
    if (expected.*field.count == replayed.*field.count) continue;
    output << "KelExtTopOperator::ValidateTopOutputExt : " << field.label << " : reference " << expected.*field.count
           << ", replayed " << replayed.*field.count << "\n";
    // The loop goes on after a difference, so one run reports them all. With 6 faces expected and
    // 7 replayed, a line is written for NbFaces, the verdict becomes 0, and the edges and vertices
    // are still compared.
    verdict = 0;
  }
  return verdict;
}

void KelExtTopOperator::DumpTopOutputExt(KelTopCheckJournal* journal, KelGevOutput& output) const {
  if (!journal) {
    output << "KelExtTopOperator::DumpTopOutputExt : no journal\n";
    return;
  }
  const KelTopCheckJournal::Result& result = journal->GetResult();
  output << "HasResultBody : " << (result.hasBody ? 1 : 0) << "\n";
  if (!result.hasBody) return;
  for (const ResultField& field : ResultFields) output << field.label << " : " << result.*field.count << "\n";
}
