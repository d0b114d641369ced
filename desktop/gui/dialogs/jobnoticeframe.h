#pragma once

class IDlgContent;
class OrvDlgContainer;
class OrvTrString;

// The frame of a job's notice dialog (not enough space, backup started): no margins, the
// content at its scaled 500 by 470 minimum, the translatable title.
namespace JobNoticeFrame {

void install(OrvDlgContainer* dialog, IDlgContent* content, const OrvTrString& title);

} // namespace JobNoticeFrame
