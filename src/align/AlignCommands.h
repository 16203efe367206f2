#pragma once

class CQuilletDoc;

// Align Document: parses the document (unless a parse of the text as it is
// found nothing to report) and, only when it is well-formed,
// runs the "Alignment Progress" dialog over it. A parse error has been
// reported by the parse itself.
void OnAlignDocument(CQuilletDoc& doc);
// Format Document and Linearize Document: parse the document and, only
// when it is well-formed, lay its markup out under a progress dialog like
// Align Document's; the tree and the depth map are then the new text's.
void OnFormatDocument(CQuilletDoc& doc);
void OnLinearizeDocument(CQuilletDoc& doc);
// Alignment Properties: runs the "Properties" sheet.
void OnAlignmentProperties();
