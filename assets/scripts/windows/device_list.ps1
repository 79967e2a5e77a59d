
$ErrorActionPreference = 'Stop'
[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false
function L([string]$line) { [Console]::Out.WriteLine($line); [Console]::Out.Flush() }

try {
    $manager = New-Object -ComObject WIA.DeviceManager
    foreach ($info in $manager.DeviceInfos) {
        if ($info.Type -eq 1) {
            L ('DEVICE|' + $info.DeviceID + '|' + $info.Properties.Item('Name').Value)
        }
    }
    L 'DONE'
} catch {
    $e = $_.Exception
    L ('ERROR|' + ('{0:X8}' -f $e.HResult) + '|' + $e.Message)
}
