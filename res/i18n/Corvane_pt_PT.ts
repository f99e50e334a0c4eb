<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>main</name>
    <message>
        <source>KV7N</source>
        <translation>KV7N</translation>
    </message>
</context>
</TS>
