#include "platform/pdf_printer_dc.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <wx/cmndata.h>
#include <wx/dcgraph.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>

#include "platform/cups_session.h"
#include "platform/cups_spooler.h"
#include "platform/file_descriptor.h"
#include "platform/output_file.h"
#include "platform/page_metrics.h"
#include "platform/printable_area.h"
#include "platform/printer_language.h"
#include "platform/printer_services.h"
#include "platform/unique_handle.h"

namespace {

using SurfacePtr = Owned<cairo_surface_t, cairo_surface_destroy>;
using CairoPtr = Owned<cairo_t, cairo_destroy>;

wxString g_keepDir;
int g_keptDocuments = 0;

// A graphics context on `surface` whose unit is one device pixel and whose
// origin is the printable area's top-left corner, as on a printer. A
// `turned` sheet is drawn on a surface of the paper as it feeds (portrait),
// turned a quarter to the left as a landscape page goes onto its paper.
// The context holds its own reference to the surface.
wxGraphicsContext* ContextOn(cairo_surface_t* surface, const PageMetrics& metrics,
                             bool turned = false)
{
    CairoPtr cr(cairo_create(surface));
    if (turned) {
        cairo_translate(cr.get(), 0, metrics.widthPoints);
        cairo_rotate(cr.get(), -M_PI / 2);
    }
    cairo_scale(cr.get(), 72.0 / PRINTER_PPI, 72.0 / PRINTER_PPI);
    cairo_translate(cr.get(), metrics.printable.x, metrics.printable.y);
    return wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr.get());
}

// A context for measuring text outside a document: a PDF surface of the
// same size whose output goes nowhere.
wxGraphicsContext* MeasuringContext(const PageMetrics& metrics)
{
    SurfacePtr surface(cairo_pdf_surface_create_for_stream(
        nullptr, nullptr, metrics.widthPoints, metrics.heightPoints));
    return ContextOn(surface.get(), metrics);
}

// cairo's output, gathered into large writes on a descriptor: cairo hands
// its output over in pieces of a few bytes.
class DocumentWriter {
public:
    explicit DocumentWriter(int fd) : m_fd(fd) { m_buffer.reserve(kBufferBytes); }

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* writer = static_cast<DocumentWriter*>(closure);
        writer->m_buffer.append(reinterpret_cast<const char*>(data), length);
        if (writer->m_buffer.size() >= kBufferBytes && !writer->Flush())
            return CAIRO_STATUS_WRITE_ERROR;
        return CAIRO_STATUS_SUCCESS;
    }

    // Writes what is gathered; false with errno's value in Error().
    bool Flush()
    {
        if (m_error != 0)
            return false;
        if (!WriteAll(m_fd, m_buffer.data(), m_buffer.size())) {
            m_error = errno;
            return false;
        }
        m_buffer.clear();
        return true;
    }

    int Error() const { return m_error; }

private:
    static constexpr std::size_t kBufferBytes = 1 << 16;

    int m_fd;
    std::string m_buffer;
    int m_error = 0;
};

// Where finished documents go.
struct Destination {
    bool toFile = false;
    wxString path;  // with toFile
    wxString queue; // otherwise
    PrinterLanguage language; // what the queue's printer takes; a file is PDF
    bool ok = false;
    wxString problem; // why there is none, when the server did not say
};

Destination DestinationFor(const wxPrintData& data)
{
    Destination destination;
    if (data.GetPrintMode() == wxPRINT_MODE_FILE) {
        destination.toFile = true;
        destination.path = data.GetFilename();
        destination.ok = !destination.path.empty();
    } else {
        const CupsQueueLookup found = ResolveCupsQueue(data.GetPrinterName(), destination.queue);
        destination.ok = found == CupsQueueLookup::Found;
        if (found == CupsQueueLookup::ServerSilent)
            destination.problem = SilentServerMessage();
        if (destination.ok)
            destination.language = QueueLanguage(destination.queue);
    }
    return destination;
}

void KeepCopy(const wxString& path, DocumentFormat format)
{
    if (g_keepDir.empty())
        return;
    ++g_keptDocuments;
    const char* const name = format == DocumentFormat::PostScript ? "document-%d.ps"
                                                                   : "document-%d.pdf";
    wxCopyFile(path, wxFileName(g_keepDir, wxString::Format(name, g_keptDocuments)).GetFullPath());
}

// `text` as a line of a PostScript comment: printable ASCII, each other
// byte a "?", at most 200 bytes (cairo refuses a comment of over 255).
std::string CommentText(const wxString& text)
{
    std::string line(text.utf8_str().data());
    if (line.size() > 200)
        line.resize(200);
    for (char& c : line)
        if (c < ' ' || c > '~')
            c = '?';
    return line;
}

class PdfPrinterDCImpl : public wxGCDCImpl {
public:
    PdfPrinterDCImpl(wxDC* owner, const wxPrintData& data)
        : wxGCDCImpl(owner, nullptr),
          m_destination(DestinationFor(data)),
          m_metrics(MetricsFor(data, m_destination))
    {
        SetGraphicsContext(MeasuringContext(m_metrics));
        m_reason = m_destination.problem;
        // The graphics context starts without a usable pen and brush, and
        // would draw nothing.
        SetPen(*wxBLACK_PEN);
        SetBrush(*wxWHITE_BRUSH);
    }

    ~PdfPrinterDCImpl() override
    {
        // A document left open is abandoned, not delivered.
        if (m_surface)
            CloseSurface();
        RemoveTemporary();
    }

    bool IsOk() const override { return m_ok && m_destination.ok; }
    bool HasFailed() const { return m_failed; }
    void SetJobOptions(const JobOptionList& options) { m_jobOptions = options; }
    const wxString& FailureReason() const { return m_reason; }

    wxSize GetPPI() const override { return wxSize(PRINTER_PPI, PRINTER_PPI); }
    int GetResolution() const override { return PRINTER_PPI; }
    // The paper around the printable area, whose top-left is the origin.
    wxRect GetPaperRect() const override { return m_metrics.PaperRelativeToPrintable(); }

    // Pages are laid out by the engine's layout metric, never measured here;
    // the graphics context's own measure serves only the toolkit's bounding
    // box of drawn text.

    void DoGetSize(int* width, int* height) const override
    {
        // Like a printer, the context is as large as what it can print on.
        if (width)
            *width = m_metrics.printable.width;
        if (height)
            *height = m_metrics.printable.height;
    }

    void DoGetSizeMM(int* width, int* height) const override
    {
        const wxSize mm = m_metrics.PrintableMillimetres();
        if (width)
            *width = mm.x;
        if (height)
            *height = mm.y;
    }

    bool StartDoc(const wxString& message) override
    {
        if (!IsOk() || m_surface)
            return false;
        m_title = message;
        if (!OpenDocumentFile())
            return false;
        m_writer = std::make_unique<DocumentWriter>(DocumentDescriptor());
        m_surface.reset(PostScript() ? PostScriptSurface() : PdfSurface());
        const cairo_status_t status = cairo_surface_status(m_surface.get());
        if (status != CAIRO_STATUS_SUCCESS) {
            m_surface.reset();
            RemoveTemporary();
            return Fail(cairo_status_to_string(status));
        }
        m_pagesShown = 0;
        m_pageOpen = false;
        m_drawingFailed = false;
        SetGraphicsContext(ContextOn(m_surface.get(), m_metrics, PostScript() && Landscape()));
        return true;
    }

    void StartPage() override
    {
        m_pageOpen = m_surface != nullptr;
        if (m_pageOpen && PostScript()) {
            cairo_ps_surface_dsc_begin_page_setup(m_surface.get());
            cairo_ps_surface_dsc_comment(m_surface.get(), Landscape()
                                                              ? "%%PageOrientation: Landscape"
                                                              : "%%PageOrientation: Portrait");
        }
    }

    void EndPage() override
    {
        if (!m_pageOpen)
            return;
        cairo_t* cr = static_cast<cairo_t*>(m_graphicContext->GetNativeContext());
        cairo_show_page(cr);
        m_pageOpen = false;
        ++m_pagesShown;
        CheckDrawing(cr);
    }

    void EndDoc() override
    {
        if (!m_surface)
            return;
        EndPage();
        const bool written = CloseSurface();
        // A document with a page that could not be drawn would come out
        // blank from there on; a document without a page would come out as
        // a blank sheet. Neither is delivered.
        if (m_drawingFailed)
            m_failed = true;
        else if (!written)
            Fail(WriteError());
        else if (m_pagesShown > 0)
            Deliver();
        RemoveTemporary();
    }

private:
    bool PostScript() const { return m_destination.language.postScript; }
    bool Landscape() const { return m_metrics.widthPoints > m_metrics.heightPoints; }
    DocumentFormat Format() const
    {
        return PostScript() ? DocumentFormat::PostScript : DocumentFormat::Pdf;
    }

    cairo_surface_t* PdfSurface()
    {
        return cairo_pdf_surface_create_for_stream(DocumentWriter::Write, m_writer.get(),
                                                   m_metrics.widthPoints, m_metrics.heightPoints);
    }

    // PostScript of the printer's level, with the comments that describe
    // its structure (DSC), on the paper as it feeds: a landscape sheet is
    // turned onto it (ContextOn) and says so, as a printer's filters and
    // spoolers expect. Pages stay vector and text: nothing on them needs
    // a picture.
    cairo_surface_t* PostScriptSurface()
    {
        const double across = std::min(m_metrics.widthPoints, m_metrics.heightPoints);
        const double down = std::max(m_metrics.widthPoints, m_metrics.heightPoints);
        cairo_surface_t* surface = cairo_ps_surface_create_for_stream(
            DocumentWriter::Write, m_writer.get(), across, down);
        cairo_ps_surface_restrict_to_level(surface, m_destination.language.level == 2
                                                        ? CAIRO_PS_LEVEL_2
                                                        : CAIRO_PS_LEVEL_3);
        cairo_ps_surface_dsc_comment(surface, ("%%Title: " + CommentText(m_title)).c_str());
        return surface;
    }

    // Ends the document and goes back to measuring; true when the file is
    // whole.
    bool CloseSurface()
    {
        SetGraphicsContext(MeasuringContext(m_metrics));
        cairo_surface_finish(m_surface.get());
        const bool ok = cairo_surface_status(m_surface.get()) == CAIRO_STATUS_SUCCESS;
        m_surface.reset();
        return m_writer->Flush() && ok;
    }

    // The file the document is written into: the one that takes the place
    // of the named file, or one without a name for a queue.
    bool OpenDocumentFile()
    {
        if (m_destination.toFile) {
            m_output = std::make_unique<OutputFile>(m_destination.path);
            if (!m_output->IsOk())
                return Fail(m_output->Error());
            m_temporary = wxString(m_output->ReadPath().c_str(), *wxConvFileName);
        } else {
            m_scratch = std::make_unique<ScratchFile>(
                std::string(wxFileName::GetTempDir().fn_str()));
            if (!m_scratch->IsOk())
                return Fail(std::strerror(m_scratch->Error()));
            m_temporary = wxString(m_scratch->ReadPath().c_str(), *wxConvFileName);
        }
        return true;
    }

    int DocumentDescriptor() const
    {
        return m_output ? m_output->Descriptor() : m_scratch->Descriptor();
    }

    // A drawing call that failed leaves the context in an error state, in
    // which it ignores every later call: the rest of the document would be
    // blank.
    void CheckDrawing(cairo_t* cr)
    {
        if (m_drawingFailed)
            return;
        cairo_status_t status = cairo_status(cr);
        if (status == CAIRO_STATUS_SUCCESS)
            status = cairo_surface_status(m_surface.get());
        if (status == CAIRO_STATUS_SUCCESS)
            return;
        m_drawingFailed = true;
        if (status == CAIRO_STATUS_WRITE_ERROR)
            Fail(WriteError());
        else
            Fail(wxString::Format("sheet %d could not be drawn (%s)", m_pagesShown,
                                  cairo_status_to_string(status)));
    }

    wxString WriteError() const
    {
        const int code = m_writer ? m_writer->Error() : 0;
        return code != 0 ? wxString(std::strerror(code))
                         : wxString(PostScript() ? "the PostScript could not be made"
                                                 : "the PDF could not be made");
    }

    bool Deliver()
    {
        KeepCopy(m_temporary, Format());
        if (m_destination.toFile)
            return m_output->Commit() || Fail(m_output->Error());
        const wxString refused = SpoolDocument(m_destination.queue, m_temporary, Format(),
                                               m_title, m_metrics.media, m_jobOptions);
        return refused.empty() || Fail(refused);
    }

    void RemoveTemporary()
    {
        m_writer.reset();
        m_output.reset();
        m_scratch.reset();
        m_temporary.clear();
    }

    // Marks the context failed; the first reason is the one told.
    bool Fail(const wxString& reason)
    {
        if (!m_failed || m_reason.empty())
            m_reason = reason;
        m_failed = true;
        return false;
    }

    static PageMetrics MetricsFor(const wxPrintData& data, const Destination& destination)
    {
        if (destination.toFile || !destination.ok)
            return PageMetricsFor(data);
        wxPrintData onQueue(data);
        onQueue.SetPrinterName(destination.queue);
        return PrintableMetricsFor(onQueue);
    }

    const Destination m_destination;
    const PageMetrics m_metrics;
    JobOptionList m_jobOptions;
    std::unique_ptr<OutputFile> m_output;   // the open document's file, when to a file
    std::unique_ptr<ScratchFile> m_scratch; //   or when to a queue
    std::unique_ptr<DocumentWriter> m_writer;
    SurfacePtr m_surface; // the open document, if any
    wxString m_temporary; // a name that reads its file
    wxString m_title;
    int m_pagesShown = 0;
    bool m_pageOpen = false;
    bool m_drawingFailed = false;
    bool m_failed = false;
    wxString m_reason;
};

} // namespace

PdfPrinterDC::PdfPrinterDC(const wxPrintData& data)
    : wxDC(new PdfPrinterDCImpl(this, data))
{
}

wxRect PdfPrinterDC::GetPaperRect() const
{
    return static_cast<const PdfPrinterDCImpl*>(GetImpl())->GetPaperRect();
}

bool PdfPrinterDC::HasFailed() const
{
    return static_cast<const PdfPrinterDCImpl*>(GetImpl())->HasFailed();
}

void PdfPrinterDC::SetJobOptions(const JobOptionList& options)
{
    static_cast<PdfPrinterDCImpl*>(GetImpl())->SetJobOptions(options);
}

wxString PdfPrinterDC::FailureReason() const
{
    return static_cast<const PdfPrinterDCImpl*>(GetImpl())->FailureReason();
}

void PdfPrinterDC::KeepDocumentsIn(const wxString& dir)
{
    g_keepDir = dir;
    g_keptDocuments = 0;
}
