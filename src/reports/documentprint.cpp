/*
 * Takes one copy of the options, builds the selection from it and passes both to the register list
 * or to the document layouts, as Modalita decides.
 */
#include "reports/printjobs.h"

#include "reports/documentlayouts.h"
#include "reports/documentselection.h"

namespace ModStampaDoc {

QString StampaDocumenti(const TypeStampaDoc& opts)
{
    const TypeStampaDoc options = opts;
    const DocumentSelection selection = CreaStringaSelezioneDoc(options);
    if (options.Modalita != 0)
        return Lista(selection, options);
    return reports::printDocuments(selection, options);
}

} // namespace ModStampaDoc
